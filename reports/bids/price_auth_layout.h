// The price authorization's page layout, as data (runtime/report/LAYOUT.md).
//
// Thousandths of an inch; Arial 8 unless a row says otherwise. Page header with the group
// ?HEADERGROUP ("To:" the brand, and the bid line) that each brand heading hides (shown again
// after the next detail band); then the bands in the order a brand prints them: brand heading
// ?MFRHDR and its notes band ?MFRHDR2; per line ?DETAILBAND, the short message band ?SPECMSGS
// (alternate product; at the brand's end the distributors to be quoted, three to a row), the
// message band ?SPECMSGS2 (requirements, approved brands), ?HISTORY and ?HISTNOTES, the award
// band ?OTHERDTL, ?EXTINFODTL, ?COMMENTS, ?DIVIDER; at the brand's end ?SIGNATURE.
//
// Labelled controls are the ones the report changes at run time: the heading's "Brand:" row
// (?BrandLabel, ?LOC:MFR) and comments label (?MfrCommentsLabel), the discontinued mark, the
// award number (?AwardLabel, ?PRO:MFRAWARD), the UPC label, the extension headings
// (?ExtHead1 ... ?ExtHead5), the comments label (?CommentsLabel), the history's delivered and
// FOB rows. A field without a label is "?" + its variable (?PRO:PRICE). Brand wording is
// declared with brand= beside its texts.
#pragma once

#include <string_view>

namespace tdx::reports {

// The whole layout is one raw string, so its quotes and picture parentheses such as
// @p(###)###-####p need no escaping, but it must never contain )layout". Bands are listed in a
// different order from the print order above. Areas read as x, y, width, height: the header (500,
// height 740) ends at 1240, just above the body at 1250, and the body (1250 + 9000) ends at 10250,
// where the footer starts. ?SPECMSGS is 2490 wide, so three of them take 7470 of the 7500 width. A
// renamed control label must also be renamed wherever the report changes that control at run time.
inline constexpr std::string_view kPriceAuthLayout = R"layout(
report body=510,1250,7500,9000 font="Arial 8"

header at=500,500,7500,740
| kind  | label          | text or field          | picture | x    | y   | w    | h   | attributes     |
|-------|----------------|------------------------|---------|------|-----|------|-----|----------------|
| line  |                |                        |         | 10   | 21  | 7479 | 0   |                |
| text  |                | "Dez Iridovo Vevedu"   |         | 52   | 31  | 1240 | 177 | bold           |
| text  |                | "*** Confidential ***" |         | 3146 | 31  | 1219 | 177 | bold, centred  |
| field |                | RPTTITLE               | @s60    | 1813 | 198 | 3896 | 177 | bold, centred  |
| text  |                | "Page:"                |         | 6740 | 198 | -    | -   |                |
| field |                | #PAGE                  | @N4     | 7135 | 198 | -    | -   |                |
| line  |                |                        |         | 21   | 396 | 7469 | 0   |                |
| group | ?HEADERGROUP   |                        |         | 10   | 417 | 2083 | 285 |                |
| text  |                | "To:"                  |         | 42   | 198 | 135  | 177 | italic         |
| field |                | PRO:MANUFAC            | @s36    | 240  | 198 | 1906 | 177 | bold           |
| field |                | HEA:OPEN_DATE          | @d2     | 6750 | 479 | 594  | 156 | right          |
| text  |                | "Bid Agency:"          |         | 31   | 490 | -    | -   | italic         |
| field |                | HEA:BID_AGENCY         | @s30    | 719  | 490 | 2000 | 156 |                |
| text  |                | "Bid ID:"              |         | 3146 | 490 | 417  | 156 | italic, right  |
| field |                | PRO:BID_ID             | @s24    | 3635 | 490 | 1323 | 156 |                |
| text  |                | "Opening Date:"        |         | 5948 | 490 | 760  | 156 | italic, right  |
| line  |                |                        |         | 0    | 708 | 7479 | 0   |                |
| end   |                |                        |         |      |     |      |     |                |

band ?MFRHDR
| kind  | label             | text or field        | picture          | x    | y    | w    | h   | attributes            |
|-------|-------------------|----------------------|------------------|------|------|------|-----|-----------------------|
| text  |                   | "To:"                |                  | 21   | 31   | 188  | 177 | italic                |
| field |                   | LOC:TO               | @s36             | 208  | 31   | 2229 | 177 | bold                  |
| text  |                   | "From:"              |                  | 2396 | 31   | 427  | 177 | italic, right         |
| field |                   | COM:COMPANY          | @s40             | 2885 | 31   | 3438 | 177 | 10 pt, bold           |
| field |                   | LOC:ADDRESS          | @s36             | 208  | 177  | 2000 | 177 |                       |
| field |                   | COM:ADDRESS          | @s40             | 2885 | 198  | 2531 | 177 |                       |
| text  |                   | "Contact:"           |                  | 5563 | 198  | 479  | 177 | italic                |
| field |                   | COM:CONTACT          | @s25             | 6031 | 198  | 1427 | 177 |                       |
| field |                   | LOC:CSZ              | @s36             | 208  | 323  | 2000 | 177 |                       |
| field |                   | COMCSZ               | @s36             | 2885 | 344  | 2510 | 177 |                       |
| text  |                   | "Phone:"             |                  | 5563 | 344  | 406  | 177 | italic                |
| field |                   | COM:PHONE            | @p(###)###-####p | 6031 | 344  | -    | -   |                       |
| field |                   | LOC:CONTACT          | @s36             | 208  | 469  | 2115 | 156 |                       |
| text  |                   | "Broker#:"           |                  | 2302 | 490  | 521  | 177 | italic, right         |
| field |                   | MAN:BROKERNO         | @s12             | 2885 | 490  | 1073 | 156 |                       |
| text  |                   | "Fax:"               |                  | 5563 | 490  | 344  | 177 | italic                |
| field |                   | COM:FAX              | @p(###)###-####p | 6031 | 490  | -    | -   |                       |
| text  |                   | "Bid Agency:"        |                  | 21   | 656  | 667  | 177 | italic                |
| field |                   | AGE:AGENCY_NAME      | @s36             | 708  | 656  | 2490 | 177 |                       |
| field |                   | AGE:ADDRESS          | @s30             | 708  | 781  | -    | -   |                       |
| text  |                   | "Opening Date:"      |                  | 2729 | 802  | 823  | 177 | italic, right         |
| field |                   | HEA:OPEN_DATE        | @d2              | 3542 | 802  | -    | -   | right                 |
| text  |                   | "Delivery Period:"   |                  | 4208 | 802  | 896  | 177 | italic, right         |
| field |                   | HEA:DEL_FROMDATE     | @d2              | 5125 | 802  | -    | -   | right                 |
| text  |                   | "to"                 |                  | 5760 | 802  | 292  | 177 | italic, centred       |
| field |                   | HEA:DEL_TODATE       | @d2              | 6073 | 802  | -    | -   | right                 |
| field |                   | AGECSZ               | @s36             | 698  | 906  | 1969 | 177 |                       |
| text  |                   | "Agency Delivery Instructions:" |       | 2667 | 938  | 1573 | 177 | italic, right         |
| field |                   | HEA:AGENCY_DELIN     | @s45             | 4313 | 938  | 2885 | 177 |                       |
| field |                   | HEA:AGENCY_DEL2      | @s45             | 4313 | 1073 | 2885 | 177 |                       |
| text  |                   | "Bid ID:"            |                  | 21   | 1104 | 500  | 177 | italic                |
| field |                   | PRO:BID_ID           | @s24             | 698  | 1104 | 1927 | 177 |                       |
| field |                   | HEA:AGENCY_DEL3      | @s45             | 4313 | 1208 | 2833 | 177 |                       |
| text  | ?BrandLabel       | "Brand:"             |                  | 21   | 1344 | 990  | 177 | italic, hidden        |
| field |                   | LOC:MFR              | @s36             | 1042 | 1344 | 2490 | 177 | hidden                |
| field |                   | HEA:AGENCY_DEL4      | @s45             | 4313 | 1344 | 2854 | 177 |                       |
| text  |                   | "Manufacturer Bid#:" |                  | 21   | 1490 | 990  | 177 | italic, brand="Brand Bid#" |
| field |                   | SPE:MFR_BIDNUM       | @s10             | 1042 | 1490 | 677  | 177 |                       |
| text  |                   | "Terms:"             |                  | 2010 | 1490 | 385  | 177 | italic                |
| field |                   | MAN:TERMS            | @s15             | 2448 | 1490 | -    | -   |                       |
| text  |                   | "Minimum Shipment:"  |                  | 3677 | 1490 | 1042 | 177 | italic                |
| field |                   | MAN:MIN_DROP         | @s15             | 4750 | 1490 | -    | -   |                       |
| text  |                   | "Palletize:"         |                  | 5896 | 1490 | 490  | 177 | italic                |
| field |                   | BOND                 | @s3              | 6427 | 1490 | 313  | 177 |                       |
| text  | ?MfrCommentsLabel | "Comments:"          |                  | 21   | 1667 | -    | -   | italic                |
| field |                   | MFRCOMMENT_1         | @s60             | 1042 | 1667 | 6250 | 177 |                       |
| field |                   | MFRCOMMENT_2         | @s60             | 1052 | 1792 | 6250 | 177 |                       |
| field |                   | MFRCOMMENT_3         | @s60             | 1042 | 1927 | 6250 | 177 |                       |
| field |                   | MFRCOMMENT_4         | @s60             | 1042 | 2063 | 6250 | 177 |                       |

band ?DETAILBAND
| kind    | label           | text or field         | picture | x    | y    | w    | h   | attributes                      |
|---------|-----------------|-----------------------|---------|------|------|------|-----|---------------------------------|
| text    |                 | "Spec. Line Item #"   |         | 31   | 31   | 1010 | 177 | italic                          |
| field   |                 | PRO:LINE_NUM          | @s12    | 1063 | 31   | 1844 | 177 |                                 |
| textbox |                 | SPE:PRODUCT_SPEC      |         | 2948 | 31   | 4500 | 323 |                                 |
| text    | ?Discontinued   | "**Discontinued**"    |         | 31   | 208  | 1177 | 177 | bold, hidden                    |
| text    |                 | "Product Code"        |         | 31   | 396  | 740  | 177 |                                 |
| text    |                 | "Pack"                |         | 823  | 396  | -    | -   |                                 |
| text    |                 | "Product Description" |         | 1677 | 396  | 1052 | 177 |                                 |
| text    | ?AwardLabel     | "Mfr. Award#:"        |         | 2740 | 396  | 885  | 177 | right, brand="Brand Award#"     |
| field   |                 | PRO:MFRAWARD          | @s10    | 3698 | 396  | 792  | 177 | hidden                          |
| text    |                 | "Mfr.Ref.#"           |         | 4344 | 396  | 760  | 177 | italic, right, brand="Brand Ref#" |
| field   |                 | PRO:MFR_REFNUM        | @s10    | 5188 | 396  | 792  | 177 |                                 |
| text    | ?UPCLabel       | "UPC:"                |         | 6042 | 396  | 240  | 177 |                                 |
| field   |                 | PRD:UPC_CODE          | @s15    | 6406 | 396  | 1083 | 177 |                                 |
| field   |                 | PRO:PBCODE            | @s14    | 31   | 542  | 760  | 177 |                                 |
| field   |                 | PRO:PACK              | @s14    | 823  | 542  | 813  | 177 |                                 |
| field   |                 | LOC:PRODDESC          | @s178   | 1677 | 542  | 5802 | 156 |                                 |
| text    |                 | "Units"               |         | 3073 | 729  | 365  | 177 | centred                         |
| text    |                 | "Gr. Wt."             |         | 156  | 740  | 594  | 177 | centred                         |
| text    |                 | "Net Wt."             |         | 938  | 740  | 594  | 177 | centred                         |
| text    |                 | "Quantity"            |         | 1979 | 740  | 781  | 177 | centred                         |
| text    |                 | "Del Price    Unit"   |         | 3656 | 740  | 865  | 177 | right                           |
| text    |                 | "FOB Price   Unit"    |         | 4698 | 740  | 865  | 177 | right                           |
| text    |                 | "Allowance     Unit"  |         | 5729 | 740  | 938  | 177 | right                           |
| text    |                 | "Billing"             |         | 6792 | 740  | -    | -   |                                 |
| field   |                 | PRD:GROSS_WT          | @n-10.2 | 125  | 885  | -    | -   | centred                         |
| field   |                 | PRO:NET_WT            | @n-10.2 | 917  | 885  | -    | -   | centred                         |
| field   |                 | PRO:QUAN              | @n-13   | 1958 | 885  | -    | -   | centred                         |
| field   |                 | PRO:UNITS             | @s2     | 3073 | 885  | 365  | 177 | centred                         |
| field   |                 | PRO:PRICE             | @s10    | 3469 | 885  | 750  | 177 | bold, right                     |
| field   |                 | PRO:UNIT              | @s2     | 4281 | 885  | 240  | 177 | bold, right                     |
| field   |                 | PRO:FPRICE            | @s10    | 4625 | 885  | -    | -   | bold, right                     |
| field   |                 | PRO:FUNIT             | @s2     | 5333 | 885  | 229  | 177 | bold, right                     |
| field   |                 | PRO:ALLOW             | @s15    | 5667 | 885  | 677  | 177 | bold, right                     |
| field   |                 | PRO:ALLOWUM           | @s2     | 6427 | 885  | 240  | 177 | bold, right                     |
| field   |                 | PRO:NET               | @s3     | 6792 | 885  | -    | -   | bold                            |
| text    |                 | "Price Exp."          |         | 5719 | 1031 | 604  | 177 |                                 |
| text    |                 | "Allow Exp."          |         | 6792 | 1031 | 594  | 177 |                                 |
| text    |                 | "Point Of Origin:"    |         | 260  | 1177 | 885  | 177 | italic                          |
| field   |                 | PRO:POFO              | @s20    | 1146 | 1177 | 1396 | 177 |                                 |
| text    |                 | "Guarantee:"          |         | 2698 | 1177 | 677  | 177 | italic                          |
| field   |                 | PRO:GUANT             | @s30    | 3365 | 1177 | -    | -   |                                 |
| field   |                 | PRO:TERMOFGUAN        | @d2     | 5719 | 1177 | 708  | 177 |                                 |
| field   |                 | PRO:TERMOFALLOW       | @d2     | 6792 | 1177 | 667  | 177 |                                 |

band ?EXTINFODTL
| kind  | label     | text or field           | picture | x    | y   | w    | h   | attributes  |
|-------|-----------|-------------------------|---------|------|-----|------|-----|-------------|
| text  |           | "Extension Information" |         | 31   | 10  | 1365 | 177 | bold        |
| text  | ?ExtHead1 | "Del Price    Unit"     |         | 1542 | 10  | 865  | 177 | right       |
| text  | ?ExtHead2 | "FOB Price   Unit"      |         | 2885 | 10  | 865  | 177 | right       |
| text  | ?ExtHead3 | "Allowance     Unit"    |         | 4229 | 10  | 938  | 177 | right       |
| text  | ?ExtHead4 | "Price Exp."            |         | 5646 | 10  | 604  | 177 | right       |
| text  | ?ExtHead5 | "Allow Exp."            |         | 6750 | 10  | 594  | 177 | right       |
| field |           | PRO:EXTPRICE            | @s10    | 1365 | 167 | 760  | 177 | bold, right |
| field |           | PRO:EXTUM               | @s2     | 2156 | 167 | 250  | 177 | bold, right |
| field |           | PRO:EXTFPRICE           | @s10    | 2698 | 167 | 771  | 177 | bold, right |
| field |           | PRO:EXTFUM              | @s2     | 3500 | 167 | 250  | 177 | bold, right |
| field |           | PRO:EXTALLOW            | @s16    | 3781 | 167 | 1031 | 177 | bold, right |
| field |           | PRO:EXTALLOWUM          | @s2     | 4917 | 167 | 250  | 177 | bold, right |
| field |           | PRO:EXTTERMOFG          | @d2     | 5635 | 167 | -    | -   | right       |
| field |           | PRO:EXTTERMOFA          | @d2     | 6729 | 167 | -    | -   | right       |

band ?HISTORY
| kind  | label         | text or field       | picture | x    | y   | w    | h   | attributes            |
|-------|---------------|---------------------|---------|------|-----|------|-----|-----------------------|
| text  |               | "History:"          |         | 31   | 10  | -    | -   | right                 |
| text  |               | "Manufacturer Name" |         | 542  | 10  | 1031 | 177 | brand="Brand Name"    |
| text  |               | "Pack"              |         | 2375 | 10  | 313  | 177 | right                 |
| text  |               | "Product Code"      |         | 3313 | 10  | 740  | 177 | right                 |
| text  |               | "Quantity"          |         | 4188 | 10  | 448  | 177 | right                 |
| text  |               | "Price"             |         | 4719 | 10  | 333  | 177 |                       |
| text  |               | "Distributor Name"  |         | 5531 | 10  | 927  | 177 |                       |
| text  |               | "Won by:"           |         | 31   | 167 | 500  | 177 | italic, right         |
| field |               | HST:MANUFAC         | @s36    | 531  | 167 | 1802 | 177 |                       |
| field |               | HST:PACK            | @s14    | 2375 | 167 | 719  | 177 |                       |
| field |               | HST:PRODCODE        | @s14    | 3125 | 167 | -    | -   | right                 |
| field |               | HST:QTY             | @n-9    | 4073 | 167 | -    | -   | right                 |
| field |               | HST:PRICE           | @s50    | 4719 | 167 | 781  | 177 |                       |
| field |               | HST:DISTRIBUTOR     | @s36    | 5542 | 167 | 1938 | 177 |                       |
| text  | ?HistDelLabel | "Del:"              |         | 4323 | 344 | 313  | 177 | italic, right, hidden |
| field |               | LOC:HISTDEL         | @s30    | 4719 | 344 | -    | -   | italic, hidden        |
| text  | ?HistFobLabel | "FOB:"              |         | 4323 | 531 | 313  | 177 | italic, right, hidden |
| field |               | LOC:HISTFOB         | @s30    | 4719 | 531 | -    | -   | italic, hidden        |

band ?OTHERDTL
| field |  | LOC:OTHER | @s80 | 31 | 10 | 6083 | 177 |  |

band ?SPECMSGS width=2490
| field |  | SPECMSG | @s45 | 31 | 10 | 2365 | 177 |  |

band ?SPECMSGS2
| textbox |  | SPECSMSG2 |  | 30 | 10 | 7440 | - |  |

band ?COMMENTS
| kind    | label          | text or field   | picture | x   | y  | w    | h   | attributes |
|---------|----------------|-----------------|---------|-----|----|------|-----|------------|
| text    | ?CommentsLabel | "Comments:"     |         | 21  | 31 | 604  | 177 | italic     |
| textbox |                | LOC:ALLCOMMENTS |         | 625 | 31 | 6823 | -   |            |

band ?DIVIDER
| line |  |  |  | 10 | 10 | 7479 | 0 |  |

band ?SIGNATURE
| kind | label | text or field                  | picture | x    | y   | w    | h   | attributes |
|------|-------|--------------------------------|---------|------|-----|------|-----|------------|
| text |       | "Signature For Authorization:" |         | 1250 | 281 | 1458 | 177 |            |
| text |       | "Date:"                        |         | 5729 | 281 | 354  | 177 |            |
| line |       |                                |         | 6031 | 417 | 1385 | 0   |            |
| line |       |                                |         | 2729 | 438 | 2885 | 0   |            |

band ?MFRHDR2 height=542
| kind  | label | text or field | picture | x   | y   | w    | h   | attributes |
|-------|-------|---------------|---------|-----|-----|------|-----|------------|
| text  |       | "Notes:"      |         | 31  | 31  | 448  | 177 | italic     |
| field |       | COMMENTS1     | @s120   | 406 | 31  | 6917 | 156 |            |
| text  |       | "Remarks:"    |         | 31  | 198 | 531  | 177 | italic     |
| field |       | Glo:Remarks   | @s65    | 688 | 198 | 4458 | 177 |            |
| line  |       |               |         | 10  | 458 | 7479 | 0   |            |

band ?HISTNOTES
| kind    | label | text or field       | picture | x    | y  | w    | h    | attributes |
|---------|-------|---------------------|---------|------|----|------|------|------------|
| text    |       | "Competitor Notes:" |         | 31   | 31 | -    | -    | italic     |
| textbox |       | COB:COMMENTS        |         | 1094 | 42 | 3448 | 1167 |            |

footer at=500,10250,7500,250

form at=500,500,7500,10000
)layout";

}  // namespace tdx::reports
