// The merchandising format report's page layout, as data (runtime/report/LAYOUT.md).
//
// Landscape letter paper; thousandths of an inch; Arial 7 unless a row says otherwise. The page
// header carries the whole letter: title, agency, bid and dates, "To:" the distributor,
// "Broker:" the company, the signature picture ?SIGNATUREIMAGE on its signature line (the report
// sets its file before the first page), the general remarks and the two rows of column headings
// that the detail band's fields fill. Bands: the bid start ?BIDSTART (empty), per line
// ?DETAILBAND (its comments text box grows with the text) and, with extension information,
// ?EXTENSION; the bid end ?BIDEND (a full-width rule).
#pragma once

#include <string_view>

namespace tdx::reports {

// The areas stack down the page without overlap: the header runs from 500 to 2906 (500 + 2406),
// the body from 2917 to 7740 (2917 + 4823), and the empty footer from 7750 to 8000. The form spans
// 500 to 8000 as well. Every area is 10000 wide from x 500, which leaves half an inch on each side
// of the 11-inch landscape sheet. The detail and extension fields take their x positions from the
// two heading rows above them. ?MfgLabel and ?MfrRefLabel each carry a second text in brand=
// beside their own. ?BIDSTART has zero height, so it takes no room on the page.
inline constexpr std::string_view kMerchFormatLayout = R"layout(
report body=510,2917,10000,4823 font="Arial 7" landscape

header at=500,500,10000,2406
| kind  | label            | text or field          | picture          | x    | y    | w    | h   | attributes                 |
|-------|------------------|------------------------|------------------|------|------|------|-----|----------------------------|
| text  |                  | "*** Confidential ***" |                  | 4208 | 21   | 1583 | 156 | 8 pt, bold, centred        |
| text  |                  | "Run:"                 |                  | 8229 | 21   | 292  | 156 | right                      |
| field |                  | RUNDATE                | @d2              | 8615 | 21   | 604  | 156 | right                      |
| field |                  | RUNTIME                | @t7              | 9302 | 21   | 604  | 156 | right                      |
| text  |                  | "Page:"                |                  | 31   | 42   | -    | -   |                            |
| field |                  | #PAGE                  | @N4              | 385  | 42   | -    | -   |                            |
| text  |                  | "Dez Iridovo Vevedu"   |                  | 31   | 271  | 1167 | 146 | bold                       |
| field |                  | LOC:TITLE              | @s80             | 2469 | 271  | 5073 | 156 | bold, centred              |
| text  |                  | "Bid Price For:"       |                  | 7063 | 271  | 802  | 156 | right                      |
| field |                  | HEA:BID_AGENCY         | @s30             | 7969 | 271  | 1969 | 156 |                            |
| line  |                  |                        |                  | 21   | 438  | 9969 | 0   |                            |
| text  |                  | "Bid ID:"              |                  | 52   | 500  | 344  | 177 |                            |
| field |                  | HEA:BID_ID             | @s24             | 458  | 500  | 1479 | 156 |                            |
| text  |                  | "Bid Opening Date"     |                  | 4167 | 500  | 948  | 156 |                            |
| field |                  | HEA:OPEN_DATE          | @d2              | 5188 | 500  | -    | -   |                            |
| text  |                  | "Delivery Period"      |                  | 7333 | 500  | 906  | 156 |                            |
| field |                  | HEA:DEL_FROMDATE       | @d2              | 8313 | 500  | 667  | 177 | right                      |
| text  |                  | "to"                   |                  | 9000 | 500  | 229  | 156 | centred                    |
| field |                  | HEA:DEL_TODATE         | @d2              | 9250 | 500  | 667  | 177 |                            |
| line  |                  |                        |                  | 10   | 708  | 9979 | 0   |                            |
| text  |                  | "To:"                  |                  | 42   | 750  | 198  | 156 |                            |
| field |                  | Glo:Distributor        | @s36             | 219  | 750  | 2365 | 156 | 8 pt, bold                 |
| text  |                  | "Broker:"              |                  | 2646 | 750  | -    | -   |                            |
| field |                  | COM:COMPANY            | @s40             | 3021 | 750  | 2313 | 156 | 8 pt, bold                 |
| text  |                  | "Contact:"             |                  | 5406 | 750  | 417  | 156 |                            |
| field |                  | COM:CONTACT            | @s25             | 5865 | 750  | 1917 | 177 |                            |
| field |                  | DIS:ADDRESS            | @s30             | 219  | 906  | 2229 | 156 |                            |
| field |                  | COM:ADDRESS            | @s40             | 3021 | 906  | 2156 | 156 |                            |
| text  |                  | "Phone:"               |                  | 5406 | 906  | 313  | 156 |                            |
| field |                  | COM:PHONE              | @p(###)###-####p | 5865 | 906  | 1052 | 177 |                            |
| field |                  | DISTCSZ                | @s36             | 219  | 1063 | 2240 | 156 |                            |
| field |                  | COMCSZ                 | @s36             | 3021 | 1063 | 2156 | 156 |                            |
| text  |                  | "Fax:"                 |                  | 5406 | 1063 | 271  | 156 |                            |
| field |                  | COM:FAX                | @p(###)###-####p | 5865 | 1063 | 1031 | 177 |                            |
| image | ?SIGNATUREIMAGE  |                        |                  | 3500 | 1281 | 2000 | 375 |                            |
| text  |                  | "Signature:"           |                  | 2281 | 1479 | 594  | 156 | right                      |
| line  |                  |                        |                  | 2979 | 1583 | 4385 | 0   |                            |
| text  |                  | "General Remarks:"     |                  | 52   | 1750 | 979  | 156 |                            |
| field |                  | Glo:Remarks            | @s65             | 1104 | 1750 | 4302 | 156 |                            |
| line  |                  |                        |                  | 10   | 1948 | 9979 | 0   |                            |
| text  |                  | "Bid"                  |                  | 42   | 2021 | 250  | 156 |                            |
| text  |                  | "Case"                 |                  | 646  | 2021 | 260  | 156 | right                      |
| text  |                  | "Item"                 |                  | 979  | 2021 | 260  | 156 |                            |
| text  |                  | "Net"                  |                  | 2302 | 2021 | 229  | 156 | right                      |
| text  |                  | "Grs"                  |                  | 2667 | 2021 | 198  | 156 | right                      |
| text  |                  | "Min.Ship"             |                  | 2927 | 2021 | -    | -   |                            |
| text  | ?MfgLabel        | "Mfg."                 |                  | 5844 | 2021 | 521  | 156 | brand="Brand"              |
| text  |                  | "FOB"                  |                  | 6417 | 2021 | 229  | 156 |                            |
| text  |                  | "Inv."                 |                  | 6823 | 2021 | 229  | 156 |                            |
| text  |                  | "CS Bid"               |                  | 7240 | 2021 | -    | -   |                            |
| text  |                  | "OI"                   |                  | 7646 | 2021 | 146  | 156 |                            |
| text  |                  | "Del Term"             |                  | 7917 | 2021 | 458  | 156 | right                      |
| text  |                  | "Bid Allw"             |                  | 8479 | 2021 | 458  | 156 | right                      |
| text  |                  | "Invoice Terms"        |                  | 9063 | 2021 | 698  | 156 |                            |
| line  |                  |                        |                  | 9063 | 2177 | 865  | 0   |                            |
| text  |                  | "Item"                 |                  | 42   | 2208 | 250  | 156 |                            |
| text  |                  | "Qty"                  |                  | 646  | 2208 | 260  | 156 | right                      |
| text  |                  | "Code"                 |                  | 979  | 2208 | 260  | 156 |                            |
| text  |                  | "Pack"                 |                  | 1677 | 2208 | 281  | 156 |                            |
| text  |                  | "CsWt"                 |                  | 2260 | 2208 | 271  | 156 | right                      |
| text  |                  | "CsWt"                 |                  | 2563 | 2208 | 302  | 156 | right                      |
| text  |                  | "Cs/Lbs"               |                  | 2927 | 2208 | -    | -   |                            |
| text  |                  | "Brand"                |                  | 3427 | 2208 | -    | -   |                            |
| text  |                  | "Description"          |                  | 4292 | 2208 | 604  | 156 |                            |
| text  |                  | "Code"                 |                  | 5844 | 2208 | 521  | 156 |                            |
| text  |                  | "Cost"                 |                  | 6417 | 2208 | 250  | 156 |                            |
| text  |                  | "DelCst"               |                  | 6823 | 2208 | -    | -   |                            |
| text  |                  | "Allow"                |                  | 7240 | 2208 | 292  | 156 |                            |
| text  |                  | "BB"                   |                  | 7646 | 2208 | 188  | 156 |                            |
| text  |                  | "Guarant"              |                  | 8031 | 2208 | -    | -   | right                      |
| text  |                  | "Guarant"              |                  | 8510 | 2208 | 427  | 156 | right                      |
| text  | ?MfrRefLabel     | "Mfr.Ref#"             |                  | 9063 | 2208 | 479  | 156 | brand="Brand Ref#"         |

band ?BIDSTART height=0

band ?DETAILBAND
| kind    | label | text or field   | picture | x    | y   | w    | h   | attributes |
|---------|-------|-----------------|---------|------|-----|------|-----|------------|
| line    |       |                 |         | 10   | 10  | 9979 | 0   |            |
| field   |       | PRO:LINE_NUM    | @s12    | 10   | 115 | 563  | 156 |            |
| field   |       | PRO:QUAN        | @n_6    | 542  | 115 | 354  | 156 | right      |
| field   |       | MDP:DISTR_PCODE | @s15    | 969  | 115 | 688  | 156 |            |
| field   |       | PRO:PACK        | @s14    | 1667 | 115 | 563  | 156 |            |
| field   |       | PRD:NET_WT      | @n5.2   | 2219 | 115 | 302  | 156 | right      |
| field   |       | PRD:GROSS_WT    | @n5.2   | 2563 | 115 | 292  | 156 | right      |
| field   |       | MAN:MIN_DROP    | @s15    | 2917 | 115 | 469  | 156 |            |
| field   |       | PRO:MANUFAC     | @s36    | 3417 | 115 | 813  | 156 |            |
| field   |       | PRO:DESCRIP     | @s36    | 4281 | 115 | 1521 | 156 |            |
| field   |       | PRO:PBCODE      | @s14    | 5823 | 115 | 521  | 156 |            |
| field   |       | PRO:FPRICE      | @s10    | 6396 | 115 | 344  | 156 |            |
| field   |       | PRO:PRICE       | @s10    | 6802 | 115 | 344  | 156 |            |
| field   |       | PRO:ALLOW       | @s15    | 7208 | 115 | 344  | 156 |            |
| field   |       | PRO:NET         | @s3     | 7615 | 115 | -    | -   |            |
| field   |       | PRO:TERMOFGUAN  | @d2     | 7823 | 115 | -    | -   | right      |
| field   |       | PRO:TERMOFALLOW | @d2     | 8385 | 115 | -    | -   | right      |
| field   |       | MAN:TERMS       | @s15    | 8969 | 115 | 865  | 156 |            |
| text    |       | "Comments:"     |         | 21   | 271 | 563  | 156 |            |
| textbox |       | LOC:COMMENTS    |         | 604  | 271 | 8188 | -   |            |
| field   |       | PRO:MFR_REFNUM  | @s10    | 8969 | 271 | 1000 | 156 |            |

band ?EXTENSION
| kind  | label | text or field          | picture | x    | y   | w    | h   | attributes  |
|-------|-------|------------------------|---------|------|-----|------|-----|-------------|
| text  |       | "Extension Information" |        | 73   | 10  | 1365 | 177 | bold        |
| text  |       | "Del Price    Unit"    |         | 1542 | 10  | 865  | 177 | right       |
| text  |       | "FOB Price   Unit"     |         | 2885 | 10  | 865  | 177 | right       |
| text  |       | "Allowance     Unit"   |         | 4229 | 10  | 938  | 177 | right       |
| text  |       | "Price Exp."           |         | 5646 | 10  | 604  | 177 | right       |
| text  |       | "Allow Exp."           |         | 6750 | 10  | 594  | 177 | right       |
| text  |       | "Award#"               |         | 8021 | 10  | 438  | 156 |             |
| field |       | PRO:EXTPRICE           | @s10    | 1365 | 167 | 760  | 177 | bold, right |
| field |       | PRO:EXTUM              | @s2     | 2156 | 167 | 250  | 177 | bold, right |
| field |       | PRO:EXTFPRICE          | @s10    | 2698 | 167 | 771  | 177 | bold, right |
| field |       | PRO:EXTFUM             | @s2     | 3500 | 167 | 250  | 177 | bold, right |
| field |       | PRO:EXTALLOW           | @s16    | 3802 | 167 | 1031 | 177 | bold, right |
| field |       | PRO:EXTALLOWUM         | @s2     | 4917 | 167 | 250  | 177 | bold, right |
| field |       | PRO:EXTTERMOFG         | @d2     | 5635 | 167 | -    | -   | right       |
| field |       | PRO:EXTTERMOFA         | @d2     | 6729 | 167 | -    | -   | right       |
| field |       | PRO:MFRAWARD           | @s10    | 8021 | 167 | 906  | 156 |             |

band ?BIDEND
| kind | label | text or field | picture | x  | y  | w    | h | attributes |
|------|-------|---------------|---------|----|----|------|---|------------|
| line |       |               |         | 10 | 10 | 9979 | 0 |            |

footer at=500,7750,10000,250

form at=500,500,10000,7500
)layout";

}  // namespace tdx::reports
