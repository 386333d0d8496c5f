// The layouts of the six directories (brand, distributor and agency; summary and detail), as data
// (runtime/report/LAYOUT.md). Each directory's layout is put together from these pieces in
// the order they appear here (directories.cpp):
//
//   report line (its font)  kDirectoryVariables  kDirectoryPageHeader  + its heading rows
//   kDirectoryGroup  + its ?DETAILBAND  + kDirectoryTotals + its total label row  kDirectoryEnd
//
// Thousandths of an inch; Arial 8 regular unless a row says otherwise (the distributor summary
// uses MS Sans Serif 8 as its report font). The engine prints the page header on every page;
// the report prints ?DETAILBAND once per record; the group ?DIRECTORY breaks by a variable that
// never changes, so its footer ?TOTALS prints once, after the last detail band, with the count
// of detail bands printed. Texts declared with brand= change under brand wording (the two brand
// reports only).
#pragma once

#include <string_view>

namespace tdx::reports::catalog {

// The per-record texts the report computes (comment lines cut from the memo, the city/state/zip
// lines of the detail variants), the count, and the group's constant.
inline constexpr std::string_view kDirectoryVariables = R"layout(
variable COMMENT1 string(60)
variable COMMENT2 string(60)
variable COMMENT3 string(60)
variable COMMENT4 string(60)
variable ADDCSZ string(40)
variable ALTADDCSZ string(40)
variable TTLRECCOUNT long count
variable DIRECTORY string(1)
)layout";

// All six layouts share this header, and a heading piece always follows it directly. The heading
// rows carry no section line or column row of their own, so they join this header's table; the two
// must stay adjacent. The header starts at y 500 and is 1000 high, so it ends at 1500, where the
// body set by directory_layout_text begins. The lowest heading row, 813 + 167 = 980, stays inside
// it.
inline constexpr std::string_view kDirectoryPageHeader = R"layout(
header at=500,500,7500,1000
| kind  | label | text or field | picture | x    | y   | w | h | attributes |
| text  |       | "Run:"        |         | 73   | 52  | - | - |            |
| field |       | RUNDATE       | @D1     | 396  | 63  | - | - | left       |
| field |       | RUNTIME       | @T3     | 396  | 240 | - | - | left       |
| text  |       | "Page:"       |         | 6552 | 63  | - | - |            |
| field |       | #PAGE         | @N4     | 7052 | 63  | - | - | left       |
)layout";

// ---- heading rows: the title and the column headers ------------------------------------------

inline constexpr std::string_view kMfrSummaryHeading = R"layout(
| text  | ?TITLE    | "Product Manufacturer Summary Report" |  | 1802 | 281 | 3896 | 198 | Arial 10 bold, centred, brand="Product Brand Summary Report" |
| text  | ?NAMEHEAD | "Manufacturer / Phone Numbers"        |  | 10   | 813 | 2031 | 167 | bold, brand="Brand / Phone Numbers" |
| text  |           | "Comments"                            |  | 3292 | 792 | 698  | 167 | bold |
)layout";

// The column heads line up with kMfrDetailBand. The name head at x 10 sits over the name, address
// and ADDCSZ. "Alternate Address" at x 2917 sits over MAN:ALT_ADDRESS and ALTADDCSZ, which is
// built from ALT_CITY, ALT_STATE and ALT_ZIP. Only the ?TITLE and ?NAMEHEAD rows carry brand=
// text, so brand wording changes just those two. The title box starts at 1802 and is 3896 wide, so
// its centre is 1802 + 1948 = 3750, half of the 7500-wide header.
inline constexpr std::string_view kMfrDetailHeading = R"layout(
| text  | ?TITLE    | "Product Manufacturer Detail Report" |  | 1802 | 281 | 3896 | 198 | Arial 10 bold, centred, brand="Product Brand Detail Report" |
| text  | ?NAMEHEAD | "Manufacturer / Address"             |  | 10   | 813 | 2031 | 167 | bold, brand="Brand / Address" |
| text  |           | "Alternate Address"                  |  | 2917 | 813 | 1417 | 167 | bold |
| text  |           | "Phones"                             |  | 6135 | 813 | -    | -   | bold |
)layout";

// None of these rows carries brand= text, so the distributor title and name header print the same
// under any wording. The comments head sits at y 792, a little above the name header's 813, as in
// the brand summary. The title row's own Arial 10 bold sets it apart from the report font, which
// for this directory alone is MS Sans Serif 8.
inline constexpr std::string_view kDistSummaryHeading = R"layout(
| text  | ?TITLE    | "Product Distributor Summary Report" |  | 1802 | 281 | 3896 | 198 | Arial 10 bold, centred |
| text  | ?NAMEHEAD | "Distributor / Phone Numbers"        |  | 10   | 813 | 2031 | 167 | bold |
| text  |           | "Comments"                           |  | 3604 | 792 | 698  | 167 | bold |
)layout";

// "Shipping Address" heads x 2917, where kDistDetailBand prints DIS:ALT_ADDRESS and ALTADDCSZ; the
// directory table fills ALTADDCSZ for distributors from ALT_CITY, ALT_STATE and ALT_ZIP. The
// "Phones" head has no width or height ("-"), like the phone head of the other two detail
// headings. No row carries brand= text.
inline constexpr std::string_view kDistDetailHeading = R"layout(
| text  | ?TITLE    | "Product Distributor Detail Report" |  | 1802 | 281 | 3896 | 198 | Arial 10 bold, centred |
| text  | ?NAMEHEAD | "Distributor / Address"             |  | 10   | 813 | 2031 | 167 | bold |
| text  |           | "Shipping Address"                  |  | 2917 | 813 | 1417 | 167 | bold |
| text  |           | "Phones"                            |  | 6135 | 813 | -    | -   | bold |
)layout";

// Alone among the six headings, this title sits at y 271 rather than 281. Its comments head sits
// at y 813, level with the name header, where the other two summaries use 792. The head's x 3188
// matches the start of COMMENT1 to COMMENT4 in kAgencySummaryBand, so the column lines up under
// it.
inline constexpr std::string_view kAgencySummaryHeading = R"layout(
| text  | ?TITLE    | "Agency Summary Report"       |  | 1802 | 271 | 3896 | 198 | Arial 10 bold, centred |
| text  | ?NAMEHEAD | "Agency Name / Phone Numbers" |  | 10   | 813 | 2031 | 167 | bold |
| text  |           | "Comments"                    |  | 3188 | 813 | 698  | 167 | bold |
)layout";

// It keeps the column positions of the other detail headings: name and address at x 10, the second
// address at 2917 and phones at 6135. "Shipping Address" heads AGE:SADDRESS and ALTADDCSZ, which
// set_address_lines builds for agencies from SCITY, SSTATE and SZIP. Like the other detail
// headings it has no comments head, since each detail band prints its own "Comments:" label.
inline constexpr std::string_view kAgencyDetailHeading = R"layout(
| text  | ?TITLE    | "Agency Detail Report"  |  | 1802 | 281 | 3896 | 198 | Arial 10 bold, centred |
| text  | ?NAMEHEAD | "Agency Name / Address" |  | 10   | 813 | 2031 | 167 | bold |
| text  |           | "Shipping Address"      |  | 2917 | 813 | 1417 | 167 | bold |
| text  |           | "Phones"                |  | 6135 | 813 | -    | -   | bold |
)layout";

// ---- the group and the detail bands ----------------------------------------------------------

inline constexpr std::string_view kDirectoryGroup = R"layout(
break ?DIRECTORY by=DIRECTORY
)layout";

// Summary: name, phone and fax, e-mail, four comment lines beside them.
inline constexpr std::string_view kMfrSummaryBand = R"layout(
band ?DETAILBAND
| kind  | label | text or field  | picture           | x    | y   | w    | h   | attributes  |
| field |       | MAN:MANUF_NAME | @s36              | 10   | 10  | 2688 | 167 |             |
| field |       | COMMENT1       | @s60              | 3292 | 10  | 4135 | 177 |             |
| text  |       | "Phone:"       |                   | 240  | 156 | 479  | 177 | bold, right |
| field |       | MAN:CORP_PHONE | @p(###)###-####p  | 760  | 156 | -    | -   |             |
| text  |       | "Fax:"         |                   | 1740 | 156 | 333  | 167 | bold, right |
| field |       | MAN:FAX_NUMBER | @p(###)###-####p  | 2104 | 156 | -    | -   |             |
| field |       | COMMENT2       | @s60              | 3292 | 156 | 4135 | 177 |             |
| text  |       | "eMail:"       |                   | 240  | 302 | 479  | 177 | bold, right |
| field |       | MAN:EMAIL      | @s50              | 771  | 302 | 2260 | 177 |             |
| field |       | COMMENT3       | @s60              | 3292 | 302 | 4135 | 177 |             |
| field |       | COMMENT4       | @s60              | 3292 | 448 | 4135 | 177 |             |
)layout";

// It has the same four rows as the brand summary, each about 150 below the last (0, 156, 302,
// 458). The name shares a row with COMMENT1, phone and fax with COMMENT2, and e-mail with
// COMMENT3, while COMMENT4 stands alone. The first row sits at y 0 rather than 10. The comment
// column runs from x 3052 for 4406, ending at 7458, inside the 7500 body width. Labels are
// right-aligned in boxes that end just before their fields, e.g. "Phone:" at 198 + 500 = 698,
// before the phone at 729.
inline constexpr std::string_view kDistSummaryBand = R"layout(
band ?DETAILBAND
| kind  | label | text or field   | picture           | x    | y   | w    | h   | attributes  |
| field |       | DIS:DISTRI_NAME | @s36              | 10   | 0   | 2729 | 167 |             |
| field |       | COMMENT1        | @s60              | 3052 | 0   | 4406 | 167 |             |
| text  |       | "Phone:"        |                   | 198  | 156 | 500  | 167 | bold, right |
| field |       | DIS:CORP_PHONE  | @p(###)###-####p  | 729  | 156 | -    | -   |             |
| text  |       | "Fax:"          |                   | 1677 | 156 | 365  | 167 | bold, right |
| field |       | DIS:FAX_NUMBER  | @p(###)###-####p  | 2052 | 156 | -    | -   |             |
| field |       | COMMENT2        | @s60              | 3052 | 156 | 4406 | 167 |             |
| text  |       | "eMail:"        |                   | 198  | 302 | 500  | 167 | bold, right |
| field |       | DIS:EMAIL       | @s50              | 729  | 302 | 2198 | 167 |             |
| field |       | COMMENT3        | @s60              | 3052 | 302 | 4406 | 167 |             |
| field |       | COMMENT4        | @s60              | 3052 | 458 | 4406 | 167 |             |
)layout";

// It has the same four-row shape as the other summaries. The name prints under @s30 where the
// brand and distributor names use @s36, and the fax comes from AGE:FAX_PHONE. The e-mail row sits
// at y 292 and COMMENT4 at 427. The comment lines start at x 3188, under the heading's comments
// head, and run 4240 wide, to 7428. The directory table pairs this band with kAgencySummaryTotals,
// whose footer gives no height.
inline constexpr std::string_view kAgencySummaryBand = R"layout(
band ?DETAILBAND
| kind  | label | text or field   | picture           | x    | y   | w    | h   | attributes  |
| field |       | AGE:AGENCY_NAME | @s30              | 10   | 10  | 2802 | 167 |             |
| field |       | COMMENT1        | @s60              | 3188 | 10  | 4240 | 177 |             |
| text  |       | "Phone:"        |                   | 135  | 156 | 521  | 177 | bold, right |
| field |       | AGE:CORP_PHONE  | @p(###)###-####p  | 698  | 156 | -    | -   |             |
| text  |       | "Fax:"          |                   | 1583 | 156 | 417  | 167 | bold, right |
| field |       | AGE:FAX_PHONE   | @p(###)###-####p  | 2031 | 156 | -    | -   |             |
| field |       | COMMENT2        | @s60              | 3188 | 156 | 4240 | 177 |             |
| text  |       | "eMail:"        |                   | 135  | 292 | 521  | 177 | bold, right |
| field |       | AGE:EMAIL       | @s50              | 698  | 292 | 2250 | 177 |             |
| field |       | COMMENT3        | @s60              | 3188 | 292 | 4240 | 177 |             |
| field |       | COMMENT4        | @s60              | 3188 | 427 | 4240 | 177 |             |
)layout";

// Detail: a rule, name and addresses with the city/state/zip lines, e-mail and phones, terms
// (brands), contacts, and the comment lines - or, for agencies, the five distributors and the
// whole memo in a text box.
inline constexpr std::string_view kMfrDetailBand = R"layout(
band ?DETAILBAND
| kind  | label | text or field              | picture          | x    | y    | w    | h   | attributes  |
| line  |       |                            |                  | 10   | 10   | 7480 | 0   |             |
| field |       | MAN:MANUF_NAME             | @s36             | 10   | 42   | 2594 | 167 |             |
| text  |       | "eMail:"                   |                  | 5156 | 42   | 427  | 177 | bold, right |
| field |       | MAN:EMAIL                  | @s50             | 5646 | 42   | 1729 | 177 |             |
| field |       | MAN:ADDRESS                | @s30             | 10   | 198  | 2594 | 167 |             |
| field |       | MAN:ALT_ADDRESS            | @s30             | 2917 | 198  | 2594 | 167 |             |
| text  |       | "Phone:"                   |                  | 5938 | 198  | 458  | 177 | bold, right |
| field |       | MAN:CORP_PHONE             | @p(###)###-####p | 6448 | 198  | 990  | 177 |             |
| field |       | ADDCSZ                     | @s40             | 10   | 354  | 2594 | 167 |             |
| field |       | ALTADDCSZ                  | @s40             | 2917 | 354  | 2594 | 167 |             |
| text  |       | "Fax:"                     |                  | 5938 | 354  | 458  | 177 | bold, right |
| field |       | MAN:FAX_NUMBER             | @p(###)###-####p | 6448 | 354  | 990  | 177 |             |
| text  |       | "Terms:"                   |                  | 10   | 635  | -    | -   | bold        |
| field |       | MAN:TERMS                  | @s15             | 646  | 635  | -    | -   |             |
| text  |       | "Minimum Drop Ship:"       |                  | 2271 | 635  | -    | -   | bold        |
| field |       | MAN:MIN_DROP               | @s15             | 3521 | 635  | -    | -   |             |
| text  |       | "Standard Pricing Policy:" |                  | 5063 | 635  | -    | -   | bold        |
| field |       | MAN:STANDARD               | @s3              | 6573 | 635  | 354  | 167 |             |
| text  |       | "Contact:"                 |                  | 10   | 896  | -    | -   | bold        |
| text  |       | "Person:"                  |                  | 396  | 1052 | -    | -   |             |
| field |       | MAN:CONTACT1               | @s25             | 906  | 1052 | 1677 | -   |             |
| text  |       | "Title:"                   |                  | 2625 | 1052 | -    | -   |             |
| field |       | MAN:TITLE1                 | @s25             | 3021 | 1052 | -    | -   |             |
| text  |       | "Phone:"                   |                  | 5271 | 1052 | -    | -   |             |
| field |       | MAN:PHONE1                 | @p(###)###-####p | 5792 | 1052 | 1042 | -   |             |
| text  |       | "Person:"                  |                  | 396  | 1198 | -    | -   |             |
| field |       | MAN:CONTACT2               | @s25             | 906  | 1198 | 1677 | -   |             |
| text  |       | "Title:"                   |                  | 2625 | 1198 | -    | -   |             |
| field |       | MAN:TITLE2                 | @s25             | 3021 | 1198 | -    | -   |             |
| text  |       | "Phone:"                   |                  | 5271 | 1198 | -    | -   |             |
| field |       | MAN:PHONE2                 | @p(###)###-####p | 5792 | 1198 | 1042 | -   |             |
| text  |       | "Person:"                  |                  | 396  | 1354 | -    | -   |             |
| field |       | MAN:CONTACT3               | @s25             | 906  | 1354 | 1677 | -   |             |
| text  |       | "Title:"                   |                  | 2625 | 1354 | -    | -   |             |
| field |       | MAN:TITLE3                 | @s25             | 3021 | 1354 | -    | -   |             |
| text  |       | "Phone:"                   |                  | 5271 | 1354 | -    | -   |             |
| field |       | MAN:PHONE3                 | @p(###)###-####p | 5792 | 1354 | 1042 | -   |             |
| text  |       | "Comments:"                |                  | 10   | 1542 | -    | -   | bold        |
| field |       | COMMENT1                   | @s60             | 813  | 1542 | 5979 | 177 |             |
| field |       | COMMENT2                   | @s60             | 813  | 1688 | 5979 | 177 |             |
| field |       | COMMENT3                   | @s60             | 813  | 1833 | 5979 | 177 |             |
| field |       | COMMENT4                   | @s60             | 813  | 1969 | 5979 | 177 |             |
)layout";

// This is the only band given an explicit width, 7490, and its rule is 7458 long against 7480 in
// the other detail bands. It has no terms row, so "Contact:" starts at y 521 instead of the brand
// band's 896, and the contact rows follow at 677, 823 and 979. ADDCSZ and ALTADDCSZ print at y
// 333, under DIS:ADDRESS and DIS:ALT_ADDRESS at 177. The comment lines run from x 927 for 4542,
// narrower than the brand band's 5979.
inline constexpr std::string_view kDistDetailBand = R"layout(
band ?DETAILBAND width=7490
| kind  | label | text or field   | picture           | x    | y    | w    | h   | attributes  |
| line  |       |                 |                   | 10   | 10   | 7458 | 0   |             |
| field |       | DIS:DISTRI_NAME | @s36              | 10   | 21   | 2594 | 167 |             |
| text  |       | "eMail:"        |                   | 5010 | 31   | 448  | 177 | bold, right |
| field |       | DIS:EMAIL       | @s50              | 5500 | 31   | 1948 | 177 |             |
| field |       | DIS:ADDRESS     | @s30              | 10   | 177  | 2594 | 167 |             |
| field |       | DIS:ALT_ADDRESS | @s30              | 2917 | 177  | 2594 | 167 |             |
| text  |       | "Phone:"        |                   | 6052 | 177  | 458  | 177 | bold, right |
| field |       | DIS:CORP_PHONE  | @p(###)###-####p  | 6510 | 177  | 990  | 177 |             |
| field |       | ADDCSZ          | @s40              | 10   | 333  | 2594 | 167 |             |
| field |       | ALTADDCSZ       | @s40              | 2917 | 333  | 2594 | 167 |             |
| text  |       | "Fax:"          |                   | 6052 | 323  | 458  | 177 | bold, right |
| field |       | DIS:FAX_NUMBER  | @p(###)###-####p  | 6510 | 333  | 990  | 177 |             |
| text  |       | "Contact:"      |                   | 21   | 521  | -    | -   | bold        |
| text  |       | "Person:"       |                   | 406  | 677  | -    | -   |             |
| field |       | DIS:CONTACT1    | @s25              | 927  | 677  | 1677 | -   |             |
| text  |       | "Title:"        |                   | 2635 | 677  | -    | -   |             |
| field |       | DIS:TITLE1      | @s25              | 3010 | 677  | -    | -   |             |
| text  |       | "Phone:"        |                   | 5281 | 677  | -    | -   |             |
| field |       | DIS:PHONE1      | @k(###)###-####kb | 5781 | 677  | 1042 | -   |             |
| text  |       | "Person:"       |                   | 406  | 823  | -    | -   |             |
| field |       | DIS:CONTACT2    | @s25              | 927  | 823  | 1677 | -   |             |
| text  |       | "Title:"        |                   | 2635 | 823  | -    | -   |             |
| field |       | DIS:TITLE2      | @s25              | 3010 | 823  | -    | -   |             |
| text  |       | "Phone:"        |                   | 5281 | 823  | -    | -   |             |
| field |       | DIS:PHONE2      | @p(###)###-####p  | 5781 | 823  | 1042 | -   |             |
| text  |       | "Person:"       |                   | 406  | 979  | -    | -   |             |
| field |       | DIS:CONTACT3    | @s25              | 927  | 979  | 1677 | -   |             |
| text  |       | "Title:"        |                   | 2635 | 979  | -    | -   |             |
| field |       | DIS:TITLE3      | @s25              | 3010 | 979  | -    | -   |             |
| text  |       | "Phone:"        |                   | 5281 | 979  | -    | -   |             |
| field |       | DIS:PHONE3      | @k(###)###-####kb | 5781 | 979  | 1042 | -   |             |
| text  |       | "Comments:"     |                   | 21   | 1167 | -    | -   | bold        |
| field |       | COMMENT1        | @s60              | 927  | 1177 | 4542 | 177 |             |
| field |       | COMMENT2        | @s60              | 927  | 1313 | 4542 | 177 |             |
| field |       | COMMENT3        | @s60              | 927  | 1458 | 4542 | 177 |             |
| field |       | COMMENT4        | @s60              | 927  | 1594 | 4542 | 177 |             |
)layout";

// This is the only detail band that refers to no COMMENT variable; its table row sets
// comment_lines false, so they are never filled. AGE:COMMENTS instead fills a text box from y
// 1813, 1083 high, which ends the band at 2896. print_detail clears that memo only after the band
// prints, so the box shows the current record's memo. DIST1 to DIST4 sit two by two at x 1365 and
// 3844. DIST5 sits alone at 2604, centred at about 2604 + 1140 = 3745, like the "Top 5
// Distributors" title at 2896 + 849 = 3745.
inline constexpr std::string_view kAgencyDetailBand = R"layout(
band ?DETAILBAND
| kind    | label | text or field        | picture           | x    | y    | w    | h    | attributes     |
| line    |       |                      |                   | 10   | 10   | 7480 | 0    |                |
| field   |       | AGE:AGENCY_NAME      | @s30              | 21   | 31   | 2594 | 167  |                |
| text    |       | "eMail:"             |                   | 4927 | 31   | 510  | 177  | bold, right    |
| field   |       | AGE:EMAIL            | @s50              | 5490 | 31   | 1938 | 177  |                |
| field   |       | AGE:ADDRESS          | @s30              | 21   | 177  | 2594 | 167  |                |
| field   |       | AGE:SADDRESS         | @s30              | 2917 | 177  | 2594 | 167  |                |
| text    |       | "Phone:"             |                   | 5969 | 177  | 458  | 177  | bold, right    |
| field   |       | AGE:CORP_PHONE       | @p(###)###-####p  | 6531 | 177  | 990  | 177  |                |
| field   |       | ADDCSZ               | @s40              | 10   | 354  | 2594 | 167  |                |
| field   |       | ALTADDCSZ            | @s40              | 2917 | 354  | 2594 | 167  |                |
| text    |       | "Fax:"               |                   | 5969 | 354  | 458  | 177  | bold, right    |
| field   |       | AGE:FAX_PHONE        | @p(###)###-####p  | 6531 | 354  | 990  | 177  |                |
| text    |       | "Type/Size:"         |                   | 5938 | 531  | 542  | 177  | bold, right    |
| field   |       | AGE:TYPE_SIZE        | @s2               | 6531 | 531  | 313  | 177  |                |
| text    |       | "Contact:"           |                   | 21   | 521  | -    | -    | bold           |
| text    |       | "Person:"            |                   | 406  | 677  | -    | -    |                |
| field   |       | AGE:CONTACT1         | @s25              | 896  | 677  | 1677 | -    |                |
| text    |       | "Title:"             |                   | 2635 | 677  | -    | -    |                |
| field   |       | AGE:TITLE1           | @s25              | 2979 | 677  | -    | -    |                |
| text    |       | "Phone:"             |                   | 5281 | 677  | -    | -    |                |
| field   |       | AGE:PHONE1           | @k(###)###-####kb | 5729 | 677  | 1042 | -    |                |
| text    |       | "Person:"            |                   | 406  | 823  | -    | -    |                |
| field   |       | AGE:CONTACT2         | @s25              | 896  | 823  | 1677 | -    |                |
| text    |       | "Title:"             |                   | 2635 | 823  | -    | -    |                |
| field   |       | AGE:TITLE2           | @s25              | 2979 | 823  | -    | -    |                |
| text    |       | "Phone:"             |                   | 5281 | 823  | -    | -    |                |
| field   |       | AGE:PHONE2           | @p(###)###-####p  | 5729 | 823  | 1042 | -    |                |
| text    |       | "Person:"            |                   | 406  | 979  | -    | -    |                |
| field   |       | AGE:CONTACT3         | @s25              | 896  | 979  | 1677 | -    |                |
| text    |       | "Title:"             |                   | 2635 | 979  | -    | -    |                |
| field   |       | AGE:TITLE3           | @s25              | 2979 | 979  | -    | -    |                |
| text    |       | "Phone:"             |                   | 5281 | 979  | -    | -    |                |
| field   |       | AGE:PHONE3           | @k(###)###-####kb | 5729 | 979  | 1042 | -    |                |
| text    |       | "Top 5 Distributors" |                   | 2896 | 1198 | 1698 | 177  | bold, centred  |
| field   |       | AGE:DIST1            | @s36              | 1365 | 1344 | 2281 | 167  |                |
| field   |       | AGE:DIST2            | @s36              | 3844 | 1344 | 2281 | 167  |                |
| field   |       | AGE:DIST3            | @s36              | 1365 | 1490 | 2281 | 167  |                |
| field   |       | AGE:DIST4            | @s36              | 3844 | 1490 | 2281 | 167  |                |
| field   |       | AGE:DIST5            | @s36              | 2604 | 1635 | 2281 | 167  |                |
| text    |       | "Comments:"          |                   | 21   | 1813 | -    | -    | bold           |
| textbox |       | AGE:COMMENTS         |                   | 771  | 1813 | 6677 | 1083 |                |
)layout";

// ---- the count, printed once after the last record -------------------------------------------

inline constexpr std::string_view kDirectoryTotals = R"layout(
footer ?TOTALS height=229
| kind  | label   | text or field | picture | x    | y  | w    | h   | attributes    |
| field |         | TTLRECCOUNT   | @n-13   | 2281 | 73 | 1146 | 198 | Arial 10 bold |
)layout";

// The agency summary's footer takes its height from its contents.
inline constexpr std::string_view kAgencySummaryTotals = R"layout(
footer ?TOTALS
| kind  | label   | text or field | picture | x    | y  | w    | h   | attributes    |
| field |         | TTLRECCOUNT   | @n-13   | 2281 | 73 | 1146 | 198 | Arial 10 bold |
)layout";

// Appended right after a totals piece, so this row joins the ?TOTALS footer's table and prints
// once, after the last detail band. The box starts at x 63 and is 2208 wide, ending at 2271, just
// left of TTLRECCOUNT at 2281 on the same y 73, so the count reads straight after the label. The
// ?TOTALLABEL label is what lets brand wording swap in the brand= text.
inline constexpr std::string_view kMfrTotalLabel = R"layout(
| text  | ?TOTALLABEL | "Total Manufacturers Printed = " |  | 63 | 73 | 2208 | 167 | Arial 10 bold, brand="Total Brands Printed =" |
)layout";
// Uses the same box as the brand label (x 63, y 73, 2208 wide), so the count at 2281 follows it.
// It has no brand= text, so both distributor reports print it unchanged.
inline constexpr std::string_view kDistTotalLabel = R"layout(
| text  | ?TOTALLABEL | "Total Distributors Printed =" |  | 63 | 73 | 2208 | 167 | Arial 10 bold |
)layout";
// Used by both agency reports. In the agency summary it joins kAgencySummaryTotals, whose footer
// gives no height. In the agency detail it joins kDirectoryTotals, with height 229.
inline constexpr std::string_view kAgencyTotalLabel = R"layout(
| text  | ?TOTALLABEL | "Total Agencies Printed =" |  | 63 | 73 | 2208 | 167 | Arial 10 bold |
)layout";

// Closes every layout. The end line follows the last total label row, and the page footer declared
// after it starts at y 10250 and is 250 high. The body from directory_layout_text starts at 1500
// and is 8750 high, and 1500 + 8750 = 10250, so the footer begins where the body ends. With the
// header's 500 + 1000 = 1500, the regions meet edge to edge from 500 to 10500. The footer has no
// rows, so nothing prints in it.
inline constexpr std::string_view kDirectoryEnd = R"layout(
end

footer at=500,10250,7500,250
)layout";

}  // namespace tdx::reports::catalog
