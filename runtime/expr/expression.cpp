/*
 * Compiles a filter or formula text against a set of bound names into a flat vector of nodes, and
 * evaluates it against the live contents of the bound variables. A recursive-descent Parser builds
 * the nodes bottom-up, loosest first: or, and, not, a single comparison, then operands and
 * function calls. It refuses texts nested deeper than kMaxDepth or trees taller than kMaxHeight.
 * Evaluation runs from the root through eval and truth and yields Slots that view a variable, a
 * literal or a node's mutable scratch, so a text result lasts only until that node is evaluated
 * again. terms() splits the top-level 'and' chain and finds equality comparisons that pin a
 * classified field.
 */
#include "runtime/expr/expression.h"

#include <algorithm>
#include <cstring>

#include "runtime/datetime/datetime.h"
#include "runtime/decimal/decimal.h"
#include "runtime/text/str.h"

namespace tdx {
namespace {

enum class Op : uint8_t { Empty, Text, Number, Name, Not, And, Or, Cmp, Call };
enum class Rel : uint8_t { Eq, Ne, Lt, Gt, Le, Ge };
enum class Fn : uint8_t { Upper, Lower, Clip, Left, Sub, Instring, Len, Int, Abs, Today };

// Call matches these names case-insensitively and enforces the argument counts; INSTRING is the
// only entry with optional arguments.
struct FnInfo {
  const char* name;
  Fn fn;
  int min_args, max_args;
};
constexpr FnInfo kFunctions[] = {
    {"UPPER", Fn::Upper, 1, 1}, {"LOWER", Fn::Lower, 1, 1}, {"CLIP", Fn::Clip, 1, 1},
    {"LEFT", Fn::Left, 1, 1},   {"SUB", Fn::Sub, 3, 3},     {"INSTRING", Fn::Instring, 2, 4},
    {"LEN", Fn::Len, 1, 1},     {"INT", Fn::Int, 1, 1},     {"ABS", Fn::Abs, 1, 1},
    {"TODAY", Fn::Today, 0, 0},
};

// Deeper parser recursion, or a taller expression tree, is refused rather than risking the
// stack: evaluation recurses once per level of the tree.
constexpr int kMaxDepth = 400;
constexpr int kMaxHeight = 200;
// Scratch reserved for a text function when its argument's size is unknown.
constexpr size_t kDefaultScratch = 256;

// Children are referred to by index into Expression::Impl::nodes. A call's arguments are the nargs
// entries of Impl::args starting at first_arg.
struct Node {
  Op op = Op::Empty;
  Rel rel = Rel::Eq;
  Fn fn = Fn::Upper;
  int a = -1, b = -1;  // operands (Not: a; And/Or/Cmp: a, b)
  int first_arg = 0, nargs = 0;
  std::string text;     // Text literal; Name: the name as written
  Decimal number;       // Number literal
  VarRef ref;           // Name
  size_t capacity = 0;  // text capacity of the node's result, 0 = unknown
  int height = 1;       // levels of the tree below and including this node
  // Mutable so that const evaluation can write a call's result, or a number's text, into it; any
  // Slot viewing it is invalidated by the next write.
  mutable std::string scratch;
};

// The result of evaluating a node: a text view (into a variable, a literal or a scratch
// buffer) or a number.
struct Slot {
  bool is_text = false;
  bool is_real = false;  // a REAL variable: compared as a double, as the runtime does
  std::string_view text;
  Decimal number;
  double real = 0;
};

// Maps one Windows-1252 byte to upper case; bytes with no upper-case form come back unchanged.
char upper_char(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  // Windows-1252 lower-case letters: 0xE0..0xFE except 0xF7; š ś ž œ ÿ.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
  if (c == 0x9A) return static_cast<char>(0x8A);
  if (c == 0x9C) return static_cast<char>(0x8C);
  if (c == 0x9E) return static_cast<char>(0x8E);
  if (c == 0xFF) return static_cast<char>(0x9F);
  return static_cast<char>(c);
}
// Exactly reverses each mapping of upper_char.
char lower_char(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 32);
  if (c == 0x8A) return static_cast<char>(0x9A);
  if (c == 0x8C) return static_cast<char>(0x9C);
  if (c == 0x8E) return static_cast<char>(0x9E);
  if (c == 0x9F) return static_cast<char>(0xFF);
  return static_cast<char>(c);
}

// SUB(s, start, length) on a view: the part of positions start..start+length-1 (1-based) that
// exists.
std::string_view sub_view(std::string_view s, long long start, long long length) {
  // The window is clamped to the text: SUB('abcdef', 0, 3) covers positions 0..2 and yields 'ab',
  // SUB('abc', 2, 10) yields 'bc', and a zero or negative length yields empty text.
  if (length <= 0) return {};
  long long from = start, to = start + length - 1;  // inclusive, 1-based
  if (from < 1) from = 1;
  if (to > static_cast<long long>(s.size())) to = static_cast<long long>(s.size());
  if (from > to) return {};
  return s.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
}

// Text types report their declared size; every numeric type gets a fixed 32.
size_t var_capacity(const VarRef& r) {
  switch (r.type) {
    case FieldType::String:
    case FieldType::CString:
    case FieldType::Memo:
      return r.size;
    default:
      return 32;
  }
}

// ---------------------------------------------------------------------------------------------
// Tokens

enum class Tok : uint8_t { End, Name, Number, Text, LParen, RParen, Comma, Rel, And, Or, Not };

// raw views the expression text, which must outlive the token.
struct Token {
  Tok kind = Tok::End;
  size_t pos = 0;  // 0-based offset in the text
  std::string_view raw;
  Rel rel = Rel::Eq;
  std::string text;  // Text literal content (quotes undone)
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// A name may contain digits and ':' after its first character, so a prefixed name with a colon is
// one token.
bool is_name_char(char c) { return is_alpha(c) || is_digit(c) || c == ':'; }

// Case-folds through upper_char, so keywords and function names match in any case, Windows-1252
// letters included.
bool equals_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper_char(static_cast<unsigned char>(a[i])) !=
        upper_char(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

// text owns the compiled source, which the parser's token views point into. Nodes are stored in
// creation order, so each child's index is lower than its parent's. root is where evaluation
// starts.
struct Expression::Impl {
  std::string text;
  std::vector<Node> nodes;
  std::vector<int> args;
  int root = -1;

  Slot eval(int i) const;
  bool truth(int i) const;
  static bool slot_truth(const Slot& s);
  static Decimal slot_number(const Slot& s);
  static double slot_real(const Slot& s);
  std::string_view slot_text(const Slot& s, const Node& n) const;
  Value to_value(const Slot& s) const;
  uint64_t groups_of(int i, const Expression::Classifier& classify) const;
};

namespace {

// Reads one token of lookahead into tok_; p_ is where the next token begins. Each Parse method
// leaves tok_ on the first token it did not use and writes the index of the node it built to *out.
class Parser {
 public:
  Parser(std::string_view text, const BoundNames& names, Expression::Impl* out)
      : s_(text), names_(names), out_(out) {}

  Status Run() {
    Status st = Next();
    if (!st.ok()) return st;
    if (tok_.kind == Tok::End) {
      // A blank text compiles to a single Empty node, which evaluates as true.
      return Add(Node{}, &out_->root);  // Op::Empty
    }
    int root = -1;
    st = ParseOr(0, &root);
    if (!st.ok()) return st;
    // Leftover input such as the '2' in 'a = 1 2' is an error, not ignored.
    if (tok_.kind != Tok::End)
      return Error(tok_.pos, "unexpected \"" + std::string(tok_.raw) + "\"");
    out_->root = root;
    return Status::Ok();
  }

 private:
  Status Error(size_t pos, const std::string& what) const {
    // Positions in messages are 1-based.
    int code = kExprSyntax;
    return Status(code, "Bad expression \"" + std::string(s_) + "\" at " + std::to_string(pos + 1) +
                            ": " + what);
  }
  Status NameError(size_t pos, std::string_view name) const {
    return Status(kExprUnknownName, "Bad expression \"" + std::string(s_) + "\" at " +
                                        std::to_string(pos + 1) + ": the name \"" +
                                        std::string(name) + "\" is not bound");
  }

  // Adds a node; a tree taller than kMaxHeight is refused (at the current token).
  Status Add(Node n, int* out) {
    // Children are always added before their parent, so their heights are already final here, and
    // the limit is checked at each addition. An 'and' chain is built left-deep: 199 comparisons
    // joined by 'and' reach height 200, and one more term is refused even without parentheses.
    int h = 0;
    if (n.a >= 0) h = std::max(h, out_->nodes[n.a].height);
    if (n.b >= 0) h = std::max(h, out_->nodes[n.b].height);
    for (int k = 0; k < n.nargs; ++k) {
      h = std::max(h, out_->nodes[out_->args[n.first_arg + k]].height);
    }
    n.height = h + 1;
    if (n.height > kMaxHeight) return Error(tok_.pos, "expression too long or nested too deeply");
    out_->nodes.push_back(std::move(n));
    *out = static_cast<int>(out_->nodes.size()) - 1;
    return Status::Ok();
  }

  Status Next() {
    size_t i = p_;
    while (i < s_.size() && is_space(s_[i])) ++i;
    tok_ = Token{};
    tok_.pos = i;
    if (i >= s_.size()) {
      tok_.kind = Tok::End;
      p_ = i;
      return Status::Ok();
    }
    char c = s_[i];
    size_t start = i;
    if (is_alpha(c)) {
      while (i < s_.size() && is_name_char(s_[i])) ++i;
      tok_.raw = s_.substr(start, i - start);
      // AND, OR and NOT are reserved in any case and never reach name lookup.
      if (equals_nocase(tok_.raw, "AND")) {
        tok_.kind = Tok::And;
      } else if (equals_nocase(tok_.raw, "OR")) {
        tok_.kind = Tok::Or;
      } else if (equals_nocase(tok_.raw, "NOT")) {
        tok_.kind = Tok::Not;
      } else {
        tok_.kind = Tok::Name;
      }
    } else if (is_digit(c) || starts_number(i) || (c == '-' && starts_number(i + 1))) {
      // A '-' belongs to the number only when a digit or '.digit' follows it directly, so '-1.5'
      // is one Number token; there is no subtraction operator.
      if (c == '-') ++i;
      while (i < s_.size() && (is_digit(s_[i]) || s_[i] == '.')) ++i;
      // Extra points are scanned here and left for Decimal::Parse to reject, as in '1.2.3'. A
      // letter directly after a number, as in '12abc', is refused rather than read as two tokens.
      if (i < s_.size() && is_alpha(s_[i])) return Error(i, "malformed number");
      tok_.kind = Tok::Number;
      tok_.raw = s_.substr(start, i - start);
    } else if (c == '\'') {
      ++i;
      std::string lit;
      for (;;) {
        if (i >= s_.size()) return Error(start, "text without its closing quote");
        // A doubled quote inside a literal stands for one quote: 'it''s' yields it's.
        if (s_[i] == '\'') {
          if (i + 1 < s_.size() && s_[i + 1] == '\'') {
            lit.push_back('\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        lit.push_back(s_[i++]);
      }
      tok_.kind = Tok::Text;
      tok_.text = std::move(lit);
      tok_.raw = s_.substr(start, i - start);
    } else {
      ++i;
      // Consumes the next character only when it matches.
      auto two = [&](char next) { return i < s_.size() && s_[i] == next ? (++i, true) : false; };
      switch (c) {
        case '(':
          tok_.kind = Tok::LParen;
          break;
        case ')':
          tok_.kind = Tok::RParen;
          break;
        case ',':
          tok_.kind = Tok::Comma;
          break;
        case '=':
          tok_.kind = Tok::Rel;
          // '=>' and '=<' are accepted as >= and <=.
          tok_.rel = two('>') ? Rel::Ge : two('<') ? Rel::Le : Rel::Eq;
          break;
        case '<':
          tok_.kind = Tok::Rel;
          // '<>' is not-equal.
          tok_.rel = two('>') ? Rel::Ne : two('=') ? Rel::Le : Rel::Lt;
          break;
        case '>':
          tok_.kind = Tok::Rel;
          tok_.rel = two('=') ? Rel::Ge : Rel::Gt;
          break;
        case '~':
          // '~=' is not-equal; a lone '~' is NOT.
          if (two('=')) {
            tok_.kind = Tok::Rel;
            tok_.rel = Rel::Ne;
          } else {
            tok_.kind = Tok::Not;
          }
          break;
        default: {
          unsigned char u = static_cast<unsigned char>(c);
          // Printable ASCII is shown as the character itself, anything else by its byte value.
          std::string shown =
              (u >= 0x20 && u < 0x7F) ? std::string(1, c) : "byte " + std::to_string(u);
          return Error(start, "unexpected character \"" + shown + "\"");
        }
      }
      tok_.raw = s_.substr(start, i - start);
    }
    p_ = i;
    return Status::Ok();
  }

  // True at a digit, or at '.' directly followed by a digit ('.5').
  bool starts_number(size_t i) const {
    if (i >= s_.size()) return false;
    if (is_digit(s_[i])) return true;
    return s_[i] == '.' && i + 1 < s_.size() && is_digit(s_[i + 1]);
  }

  // Depth counts parser calls, not parentheses. Each nested '(' costs five levels (or, and, not,
  // compare, operand), so about 80 nested parentheses reach kMaxDepth, while each NOT costs one.
  Status Deeper(int depth) const {
    if (depth > kMaxDepth) return Error(tok_.pos, "expression nested too deeply");
    return Status::Ok();
  }

  // Builds left-deep, so 'a or b or c' groups as (a or b) or c.
  Status ParseOr(int depth, int* out) {
    if (Status st = Deeper(depth); !st.ok()) return st;
    int left = -1;
    if (Status st = ParseAnd(depth + 1, &left); !st.ok()) return st;
    while (tok_.kind == Tok::Or) {
      if (Status st = Next(); !st.ok()) return st;
      int right = -1;
      if (Status st = ParseAnd(depth + 1, &right); !st.ok()) return st;
      Node n;
      n.op = Op::Or;
      n.a = left;
      n.b = right;
      if (Status st = Add(std::move(n), &left); !st.ok()) return st;
    }
    *out = left;
    return Status::Ok();
  }

  Status ParseAnd(int depth, int* out) {
    int left = -1;
    if (Status st = ParseNot(depth + 1, &left); !st.ok()) return st;
    while (tok_.kind == Tok::And) {
      if (Status st = Next(); !st.ok()) return st;
      int right = -1;
      if (Status st = ParseNot(depth + 1, &right); !st.ok()) return st;
      Node n;
      n.op = Op::And;
      n.a = left;
      n.b = right;
      if (Status st = Add(std::move(n), &left); !st.ok()) return st;
    }
    *out = left;
    return Status::Ok();
  }

  Status ParseNot(int depth, int* out) {
    if (Status st = Deeper(depth); !st.ok()) return st;
    if (tok_.kind == Tok::Not) {
      if (Status st = Next(); !st.ok()) return st;
      int operand = -1;
      if (Status st = ParseNot(depth + 1, &operand); !st.ok()) return st;
      Node n;
      n.op = Op::Not;
      n.a = operand;
      return Add(std::move(n), out);
    }
    return ParseCompare(depth + 1, out);
  }

  Status ParseCompare(int depth, int* out) {
    int left = -1;
    if (Status st = ParseOperand(depth + 1, &left); !st.ok()) return st;
    // A comparison takes plain operands on each side, so a comparison used as an operand needs
    // parentheses.
    if (tok_.kind == Tok::Rel) {
      Rel rel = tok_.rel;
      if (Status st = Next(); !st.ok()) return st;
      int right = -1;
      if (Status st = ParseOperand(depth + 1, &right); !st.ok()) return st;
      // 'a < b < c' is refused rather than evaluated left to right.
      if (tok_.kind == Tok::Rel) {
        return Error(tok_.pos, "a comparison cannot follow a comparison; use and/or");
      }
      Node n;
      n.op = Op::Cmp;
      n.rel = rel;
      n.a = left;
      n.b = right;
      if (Status st = Add(std::move(n), &left); !st.ok()) return st;
    }
    *out = left;
    return Status::Ok();
  }

  Status ParseOperand(int depth, int* out) {
    if (Status st = Deeper(depth); !st.ok()) return st;
    // Copied because Next() overwrites tok_ before the name is used.
    Token t = tok_;
    switch (t.kind) {
      case Tok::LParen: {
        if (Status st = Next(); !st.ok()) return st;
        int inner = -1;
        if (Status st = ParseOr(depth + 1, &inner); !st.ok()) return st;
        if (tok_.kind != Tok::RParen) return Error(tok_.pos, "\")\" expected");
        *out = inner;
        return Next();
      }
      case Tok::Text: {
        Node n;
        n.op = Op::Text;
        // A literal's capacity is its own length.
        n.capacity = t.text.size();
        n.text = std::move(t.text);
        if (Status st = Add(std::move(n), out); !st.ok()) return st;
        return Next();
      }
      case Tok::Number:
        return Number(t.raw, t.pos, out);
      case Tok::Rel:
      case Tok::Comma:
      case Tok::RParen:
      case Tok::And:
      case Tok::Or:
      case Tok::Not:
        return Error(t.pos, "operand expected before \"" + std::string(t.raw) + "\"");
      case Tok::End:
        return Error(t.pos, "operand expected at the end");
      case Tok::Name:
        break;
    }
    // A name: a function call when "(" follows, else a bound name.
    if (Status st = Next(); !st.ok()) return st;
    // '(' after a name makes it a function call, so function names need not be bound.
    if (tok_.kind == Tok::LParen) return Call(t, depth, out);
    // Names are resolved once, at compile time. The node keeps the VarRef and reads the variable
    // again at each evaluation.
    const BoundName* bound = names_.find(t.raw);
    if (bound == nullptr) return NameError(t.pos, t.raw);
    Node n;
    n.op = Op::Name;
    n.text = std::string(t.raw);
    n.ref = bound->ref;
    n.capacity = var_capacity(bound->ref);
    return Add(std::move(n), out);
  }

  Status Number(std::string_view raw, size_t pos, int* out) {
    Result<Decimal> d = Decimal::Parse(raw);
    if (!d.ok()) return Error(pos, "malformed or too large number \"" + std::string(raw) + "\"");
    Node n;
    n.op = Op::Number;
    n.number = *d;
    // Number literals get a fixed capacity of 48.
    n.capacity = 48;
    if (Status st = Add(std::move(n), out); !st.ok()) return st;
    return Next();
  }

  Status Call(const Token& name, int depth, int* out) {
    const FnInfo* info = nullptr;
    for (const FnInfo& f : kFunctions) {
      // The whole table is scanned; the last entry that matches is used.
      if (equals_nocase(name.raw, f.name)) info = &f;
    }
    if (info == nullptr) {
      return Error(name.pos, "unknown function \"" + std::string(name.raw) + "\"");
    }
    if (Status st = Next(); !st.ok()) return st;  // past "("
    std::vector<int> args;
    // Empty parentheses give zero arguments, as TODAY() requires.
    if (tok_.kind != Tok::RParen) {
      for (;;) {
        int arg = -1;
        // Each argument is a full expression, so comparisons and and/or are allowed inside calls.
        if (Status st = ParseOr(depth + 1, &arg); !st.ok()) return st;
        args.push_back(arg);
        if (tok_.kind == Tok::Comma) {
          if (Status st = Next(); !st.ok()) return st;
          continue;
        }
        if (tok_.kind != Tok::RParen) return Error(tok_.pos, "\",\" or \")\" expected");
        break;
      }
    }
    if (static_cast<int>(args.size()) < info->min_args ||
        static_cast<int>(args.size()) > info->max_args) {
      std::string want =
          info->min_args == info->max_args
              ? std::to_string(info->min_args)
              : std::to_string(info->min_args) + " to " + std::to_string(info->max_args);
      return Error(name.pos, std::string(info->name) + " takes " + want + " argument(s), not " +
                                 std::to_string(args.size()));
    }
    Node n;
    n.op = Op::Call;
    n.fn = info->fn;
    n.text = info->name;
    // Argument indexes are appended to the shared args vector; the node records where they start
    // and how many there are.
    n.first_arg = static_cast<int>(out_->args.size());
    n.nargs = static_cast<int>(args.size());
    size_t cap = 0;
    for (int a : args) {
      out_->args.push_back(a);
      // The call's capacity is the largest capacity among its arguments.
      cap = std::max(cap, out_->nodes[a].capacity);
    }
    n.capacity = cap;
    // Only the calls that build their text in their own scratch reserve it; CLIP and SUB return
    // views of their argument's text.
    if (info->fn == Fn::Upper || info->fn == Fn::Lower || info->fn == Fn::Left) {
      n.scratch.reserve(cap ? cap : kDefaultScratch);
    }
    if (Status st = Add(std::move(n), out); !st.ok()) return st;
    return Next();  // past ")"
  }

  std::string_view s_;
  const BoundNames& names_;
  Expression::Impl* out_;
  size_t p_ = 0;
  Token tok_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Evaluation

bool Expression::Impl::slot_truth(const Slot& s) {
  // A REAL is true when non-zero, a text when not blank, and any other number when not zero.
  if (s.is_real) return s.real != 0.0;
  return s.is_text ? !is_blank(s.text) : !s.number.is_zero();
}

Decimal Expression::Impl::slot_number(const Slot& s) {
  // A REAL becomes a Decimal rounded to 10 places.
  if (s.is_real) return Decimal::FromDouble(s.real, 10);
  return s.is_text ? text_to_number(s.text) : s.number;
}

double Expression::Impl::slot_real(const Slot& s) {
  if (s.is_real) return s.real;
  // Text is converted by the runtime's rules before becoming a double.
  return s.is_text ? text_to_number(s.text).to_double() : s.number.to_double();
}

// The text of a slot; a number is formatted into the node's scratch (allocates).
std::string_view Expression::Impl::slot_text(const Slot& s, const Node& n) const {
  // Text slots are returned as they are. A number is written into the scratch of the node passed
  // in, which callers make the node that produced it, so the view lasts until that node is written
  // again.
  if (s.is_text) return s.text;
  // Numbers print without trailing zeros: 12.50 becomes '12.5'.
  n.scratch = s.is_real ? Value(s.real).text() : s.number.Normalized().ToString();
  return n.scratch;
}

// Recurses once per tree level, which kMaxHeight bounds.
Slot Expression::Impl::eval(int i) const {
  const Node& n = nodes[i];
  Slot out;
  switch (n.op) {
    case Op::Empty:
      // An Empty expression evaluates to the number 1.
      out.number = Decimal(1);
      return out;
    case Op::Text:
      out.is_text = true;
      out.text = n.text;
      return out;
    case Op::Number:
      out.number = n.number;
      return out;
    case Op::Name: {
      const VarRef& r = n.ref;
      switch (r.type) {
        case FieldType::String:
          out.is_text = true;
          // A STRING is seen at its full declared size, trailing blanks included.
          out.text = std::string_view(static_cast<const char*>(r.ptr), r.size);
          return out;
        case FieldType::CString:
          out.is_text = true;
          out.text = cstring_view(static_cast<const char*>(r.ptr), r.size);
          return out;
        case FieldType::Memo:
          out.is_text = true;
          out.text = *static_cast<const std::string*>(r.ptr);
          // A memo longer than its maximum is seen only up to that maximum.
          if (out.text.size() > r.size) out.text = out.text.substr(0, r.size);
          return out;
        case FieldType::Decimal: {
          Result<Decimal> d =
              Decimal::Unpack(r.digits, r.places, static_cast<const unsigned char*>(r.ptr));
          out.number = d.ok() ? *d : Decimal(0);  // a damaged field reads as 0
          return out;
        }
        case FieldType::Long: {
          int32_t v;
          // memcpy reads the value whatever the alignment of the field inside its buffer.
          std::memcpy(&v, r.ptr, sizeof v);
          out.number = Decimal(v);
          return out;
        }
        case FieldType::Short: {
          int16_t v;
          std::memcpy(&v, r.ptr, sizeof v);
          out.number = Decimal(static_cast<int>(v));
          return out;
        }
        case FieldType::Byte:
          out.number = Decimal(static_cast<int>(*static_cast<const uint8_t*>(r.ptr)));
          return out;
        case FieldType::Real: {
          std::memcpy(&out.real, r.ptr, sizeof out.real);
          out.is_real = true;
          return out;
        }
      }
      return out;
    }
    case Op::Not:
      // Logical operators go through truth(), which short-circuits, and yield 1 or 0.
      out.number = Decimal(truth(n.a) ? 0 : 1);
      return out;
    case Op::And:
      out.number = Decimal(truth(n.a) && truth(n.b) ? 1 : 0);
      return out;
    case Op::Or:
      out.number = Decimal(truth(n.a) || truth(n.b) ? 1 : 0);
      return out;
    case Op::Cmp: {
      Slot l = eval(n.a);
      Slot r = eval(n.b);
      int c;
      // Two texts compare as texts. If either side is a REAL, both compare as doubles. Otherwise
      // both become Decimals, with text converted by text_to_number, so a STRING holding ' 5'
      // equals the number 5.
      if (l.is_text && r.is_text) {
        c = compare_clipped(l.text, r.text);
      } else if (l.is_real || r.is_real) {
        double x = slot_real(l), y = slot_real(r);
        c = x < y ? -1 : (x > y ? 1 : 0);
      } else {
        c = Decimal::Compare(slot_number(l), slot_number(r));
      }
      bool result = false;
      switch (n.rel) {
        case Rel::Eq:
          result = c == 0;
          break;
        case Rel::Ne:
          result = c != 0;
          break;
        case Rel::Lt:
          result = c < 0;
          break;
        case Rel::Gt:
          result = c > 0;
          break;
        case Rel::Le:
          result = c <= 0;
          break;
        case Rel::Ge:
          result = c >= 0;
          break;
      }
      out.number = Decimal(result ? 1 : 0);
      return out;
    }
    case Op::Call: {
      const int* a = args.data() + n.first_arg;
      switch (n.fn) {
        case Fn::Upper:
        case Fn::Lower: {
          Slot s = eval(a[0]);
          // The argument's text is copied into this call's own scratch before case mapping, so the
          // argument's storage is never changed.
          std::string_view src = slot_text(s, nodes[a[0]]);
          n.scratch.assign(src.data(), src.size());
          for (char& ch : n.scratch) {
            unsigned char u = static_cast<unsigned char>(ch);
            ch = n.fn == Fn::Upper ? upper_char(u) : lower_char(u);
          }
          out.is_text = true;
          out.text = n.scratch;
          return out;
        }
        case Fn::Clip: {
          Slot s = eval(a[0]);
          out.is_text = true;
          out.text = clip(slot_text(s, nodes[a[0]]));
          return out;
        }
        case Fn::Left: {
          Slot s = eval(a[0]);
          std::string_view src = slot_text(s, nodes[a[0]]);
          // LEFT moves leading blanks to the end and keeps the length: '  ab' becomes 'ab  '.
          size_t lead = 0;
          while (lead < src.size() && src[lead] == ' ') ++lead;
          n.scratch.assign(src.data() + lead, src.size() - lead);
          n.scratch.append(lead, ' ');
          out.is_text = true;
          out.text = n.scratch;
          return out;
        }
        case Fn::Sub: {
          Slot s = eval(a[0]);
          std::string_view src = slot_text(s, nodes[a[0]]);
          // Start and length truncate toward zero, so 2.9 counts as 2.
          long long start = slot_number(eval(a[1])).to_integer();
          long long length = slot_number(eval(a[2])).to_integer();
          out.is_text = true;
          out.text = sub_view(src, start, length);
          return out;
        }
        case Fn::Instring: {
          Slot needle = eval(a[0]);
          std::string_view nv = slot_text(needle, nodes[a[0]]);
          Slot hay = eval(a[1]);
          std::string_view hv = slot_text(hay, nodes[a[1]]);
          // Step and start default to 1 when omitted.
          long long step = n.nargs > 2 ? slot_number(eval(a[2])).to_integer() : 1;
          long long start = n.nargs > 3 ? slot_number(eval(a[3])).to_integer() : 1;
          // Out-of-range steps and starts find nothing rather than reaching the library
          // function with values it does not expect.
          if (step < 1 || start < 1 || start > static_cast<long long>(hv.size()) + 1) {
            out.number = Decimal(0);
          } else {
            out.number = Decimal(static_cast<long long>(
                instring(nv, hv, static_cast<long>(step), static_cast<long>(start))));
          }
          return out;
        }
        case Fn::Len: {
          Slot s = eval(a[0]);
          // For a STRING variable this is the declared size, since trailing blanks are kept. A
          // number counts the characters of its normalized text, so 12.50 gives 4.
          out.number = Decimal(static_cast<long long>(slot_text(s, nodes[a[0]]).size()));
          return out;
        }
        case Fn::Int:
          // Truncates toward zero: -2.7 gives -2.
          out.number = Decimal(slot_number(eval(a[0])).to_integer());
          return out;
        case Fn::Abs: {
          Decimal d = slot_number(eval(a[0]));
          out.number = d.negative() ? -d : d;
          return out;
        }
        case Fn::Today:
          // The serial day number from today(), in the numbering of the datetime functions.
          out.number = Decimal(static_cast<long long>(today()));
          return out;
      }
      return out;
    }
  }
  return out;
}

// Handles logical nodes itself so their operands short-circuit without building Slots. An Empty
// node is true.
bool Expression::Impl::truth(int i) const {
  const Node& n = nodes[i];
  switch (n.op) {
    case Op::Empty:
      return true;
    case Op::Not:
      return !truth(n.a);
    case Op::And:
      return truth(n.a) && truth(n.b);
    case Op::Or:
      return truth(n.a) || truth(n.b);
    default:
      return slot_truth(eval(i));
  }
}

Value Expression::Impl::to_value(const Slot& s) const {
  // Text is copied out because the Slot's view may point into scratch or into a variable that
  // changes later.
  if (s.is_text) return Value(std::string(s.text));
  if (s.is_real) return Value(s.real);
  return Value(s.number);
}

// Sets bit g for each name in the subtree whose classifier group g is 0..63; other group numbers
// are ignored. Call arguments are reached through args, not through a and b.
uint64_t Expression::Impl::groups_of(int i, const Classifier& classify) const {
  const Node& n = nodes[i];
  uint64_t out = 0;
  if (n.op == Op::Name) {
    int g = classify(n.ref);
    if (g >= 0 && g <= 63) out |= uint64_t{1} << g;
  }
  if (n.a >= 0) out |= groups_of(n.a, classify);
  if (n.b >= 0) out |= groups_of(n.b, classify);
  if (n.op == Op::Call) {
    for (int k = 0; k < n.nargs; ++k) out |= groups_of(args[n.first_arg + k], classify);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------

Expression::Expression() : impl_(std::make_unique<Impl>()) {
  // A default Expression holds one Empty node, so empty() and test() both return true.
  impl_->nodes.push_back(Node{});
  impl_->root = 0;
}
Expression::Expression(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

Result<Expression> Expression::Compile(std::string_view text, const BoundNames& names) {
  auto impl = std::make_unique<Impl>();
  // The text is copied into impl before parsing, so the parser's token views point at storage the
  // Expression owns.
  impl->text = std::string(text);
  Parser parser(impl->text, names, impl.get());
  Status st = parser.Run();
  // On error the partly built nodes are discarded together with impl.
  if (!st.ok()) return st;
  return Expression(std::move(impl));
}

const std::string& Expression::text() const { return impl_->text; }
bool Expression::empty() const { return impl_->nodes[impl_->root].op == Op::Empty; }
bool Expression::test() const { return impl_->truth(impl_->root); }
Value Expression::value() const { return impl_->to_value(impl_->eval(impl_->root)); }
// node must be an index taken from a Term returned by terms().
bool Expression::test_term(int node) const { return impl_->truth(node); }
Value Expression::value_of(int node) const { return impl_->to_value(impl_->eval(node)); }

std::vector<Expression::Term> Expression::terms(const Classifier& classify) const {
  std::vector<Term> out;
  if (empty()) return out;
  // Flatten the top-level "and" chain, left to right.
  std::vector<int> stack{impl_->root}, order;
  // b is pushed before a, so a is popped first and terms come out in source order. An 'and' inside
  // an 'or' or a 'not' stays within its term.
  while (!stack.empty()) {
    int i = stack.back();
    stack.pop_back();
    const Node& n = impl_->nodes[i];
    if (n.op == Op::And) {
      stack.push_back(n.b);
      stack.push_back(n.a);
    } else {
      order.push_back(i);
    }
  }
  for (int i : order) {
    Term t;
    t.node = i;
    t.groups = impl_->groups_of(i, classify);
    const Node& n = impl_->nodes[i];
    // Only '=' comparisons can pin. UPPER on either side is unwrapped, and pins are made only when
    // both sides or neither are wrapped; folds_case records which.
    if (n.op == Op::Cmp && n.rel == Rel::Eq) {
      auto unwrap_upper = [&](int k, bool* folded) {
        const Node& m = impl_->nodes[k];
        if (m.op == Op::Call && m.fn == Fn::Upper) {
          *folded = true;
          return impl_->args[m.first_arg];
        }
        *folded = false;
        return k;
      };
      bool fa = false, fb = false;
      int a = unwrap_upper(n.a, &fa), b = unwrap_upper(n.b, &fb);
      int used = 0;
      // A side that is a classified name becomes a pin unless the other side also uses that name's
      // group. So 'X = 7' pins X, two names of one group compared with each other pin nothing, and
      // names of two different groups give two pins.
      for (int side = 0; side < 2 && fa == fb; ++side) {
        const Node& name = impl_->nodes[side == 0 ? a : b];
        int other = side == 0 ? b : a;
        if (name.op != Op::Name) continue;
        int g = classify(name.ref);
        if (g < 0 || g > 63) continue;
        if (impl_->groups_of(other, classify) & (uint64_t{1} << g)) continue;
        Pin& p = t.pins[used++];
        p.group = g;
        p.field = name.ref;
        p.other = other;
        p.folds_case = fa;
      }
    }
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace tdx
