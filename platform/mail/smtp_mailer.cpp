/*
 * Sends one rendered message over SMTP with a libcurl easy handle, after checking the addresses,
 * rendering the text and refusing a login the settings forbid. During the transfer two callbacks
 * share one Upload record. watch_server reads the server's answers and notes whether the latest
 * EHLO offered AUTH. read_upload hands out the message only when that holds, or when no login is
 * configured. Afterwards the outcome is mapped to the header's kMail codes.
 */
#include "platform/mail/smtp_mailer.h"

#include <curl/curl.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <string>

namespace tdx::platform {
namespace {

// Reached by both callbacks through libcurl's user-data pointers; it lives on SendMail's stack for
// the whole transfer.
struct Upload {
  const std::string* data;
  size_t pos = 0;
  bool need_auth = false;     // a login is configured
  bool auth_offered = false;  // the server's last EHLO answer offered AUTH
};

// Watches the server's answers for the AUTH capability of its (last) EHLO answer: a greeting
// or the answer to STARTTLS starts a new session, whose EHLO answer counts.
int watch_server(CURL*, curl_infotype type, char* data, size_t size, void* userdata) {
  // Only lines received from the server matter; a debug callback must return 0.
  if (type != CURLINFO_HEADER_IN) return 0;
  auto* up = static_cast<Upload*>(userdata);
  std::string line(data, size);
  // A 220 line opens a session (the greeting or the STARTTLS answer), so an earlier AUTH offer no
  // longer counts.
  if (line.rfind("220", 0) == 0) up->auth_offered = false;
  // Capability lines look like "250-AUTH PLAIN LOGIN" or "250 AUTH=LOGIN". The four characters
  // after the code and its separator are the keyword, compared without regard to case.
  if (line.size() > 8 && line.rfind("250", 0) == 0 && (line[3] == '-' || line[3] == ' ')) {
    std::string word = line.substr(4, 4);
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word == "AUTH" && (line.size() == 8 || line[8] == ' ' || line[8] == '=')) {
      up->auth_offered = true;
    }
  }
  return 0;
}

size_t read_upload(char* buffer, size_t size, size_t nitems, void* userdata) {
  auto* up = static_cast<Upload*>(userdata);
  // The message is only handed over once the login was used; abandoning the DATA phase here
  // leaves the server nothing to deliver.
  if (up->need_auth && !up->auth_offered) return CURL_READFUNC_ABORT;
  // libcurl offers size * nitems bytes of room; returning 0 once pos reaches the end tells it the
  // message is complete.
  size_t room = size * nitems;
  size_t left = up->data->size() - up->pos;
  size_t n = left < room ? left : room;
  std::memcpy(buffer, up->data->data() + up->pos, n);
  up->pos += n;
  return n;
}

void global_init_once() {
  static std::once_flag once;
  // curl_global_init is not thread-safe, so it runs once per process however many threads send.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

Status SendMail(const SmtpConfig& config, const MailMessage& message) {
  if (config.server.empty()) {
    return Status(kMailNotConfigured, "No mail server is set up: the e-mail was not sent.");
  }
  // Both addresses are checked and the message is rendered, attachments read, before any
  // connection is made.
  auto to = checked_address(message.to_address);
  if (!to.ok()) return Status(kMailBadAddress, to.status().text());
  // The message's own sender when it has one, else the configured one.
  auto from =
      checked_address(message.from_address.empty() ? config.from_address : message.from_address);
  if (!from.ok()) return Status(kMailBadAddress, "sender: " + from.status().text());

  MailMessage m = message;
  m.to_address = *to;
  m.from_address = *from;
  if (m.from_name.empty()) m.from_name = config.from_name;
  auto wire = render_message(m);
  if (!wire.ok()) return Status(kMailAttachment, wire.status().text());

  // Any tls value other than "starttls" or "tls" counts as no TLS in this check.
  const bool login = !config.user.empty();
  if (login && config.tls != "starttls" && config.tls != "tls" && !config.allow_plain_login) {
    return Status(kMailInsecureLogin,
                  "The e-mail was not sent: the mail settings give a login, but the connection "
                  "has no TLS, so the password would be sent readable. Set TLS=starttls or "
                  "TLS=tls in [Mail], or AllowPlainLogin=1 to send it anyway.");
  }

  global_init_once();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return Status(kMailRefused, "the mail library could not start");
  // Implicit TLS uses the smtps scheme; STARTTLS keeps smtp and upgrades through CURLOPT_USE_SSL
  // below.
  const bool implicit_tls = config.tls == "tls";
  std::string url = std::string(implicit_tls ? "smtps://" : "smtp://") + config.server + ":" +
                    std::to_string(config.port);
  char error[CURL_ERROR_SIZE] = {0};
  Upload up{&wire.value()};
  up.need_auth = login;
  // The recipient list holds one entry in angle brackets and is freed after the transfer.
  struct curl_slist* rcpt = curl_slist_append(nullptr, ("<" + *to + ">").c_str());

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + *from + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_upload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &up);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(config.timeout_seconds));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(config.timeout_seconds));
  // Timeouts then work without signals, as libcurl requires when it runs outside the main thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (config.tls == "starttls")
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (login) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, config.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, config.password.c_str());
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, watch_server);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &up);
    // libcurl calls the debug function only when verbose is on, so the AUTH watch needs it.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
  }
  CURLcode rc = curl_easy_perform(curl);
  long response = 0;
  // Read before cleanup. It is 0 when no answer arrived, and it is then left out of the error
  // text.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
  curl_slist_free_all(rcpt);
  curl_easy_cleanup(curl);
  // Checked before rc so that the abort from read_upload is reported as a missing login offer, not
  // as a generic failure.
  if (login && !up.auth_offered && (rc == CURLE_OK || rc == CURLE_ABORTED_BY_CALLBACK)) {
    return Status(kMailNoAuth,
                  "The e-mail was not sent: the mail settings give a login, but the server " +
                      config.server + " offers no authentication.");
  }
  if (rc != CURLE_OK) {
    // libcurl's error buffer is more specific than the generic code text, so it is preferred
    // whenever it was filled.
    std::string why = error[0] ? error : curl_easy_strerror(rc);
    return Status(kMailRefused,
                  "The e-mail was not sent: " + why +
                      (response ? " (server answered " + std::to_string(response) + ")" : ""));
  }
  return Status();
}

}  // namespace tdx::platform
