// The blanket bid report's page layout, as data (runtime/report/LAYOUT.md).
//
// Thousandths of an inch; Arial 7 unless a row says otherwise. Bands in the order a brand prints
// them: the brand heading ?MFRHDR (the letter: "To:" the distributor, "From:" the company with
// its disclaimer, the brand, its terms and minimum shipment, the two remark lines), then per
// line ?DETAILBAND, the requirement message ?SPECMSGS2 and the comments ?COMMENTS; the brand
// end ?MFREND (a full-width rule) closes each brand. The heading keeps with the first line under
// it, so a brand never starts with its heading alone at the foot of a page.
#pragma once

#include <string_view>

namespace tdx::reports {

// Band names are what print_detail and closing_totals pass to rpt.print, so renaming a band here
// needs the same change there; field names resolve through BlanketBidReport::resolve first, then
// the letterhead. The header ends at 500 + 646 = 1146, just above the body's top at 1156.
// ?MfrLabel and ?MfrRefLabel carry a brand= attribute with an alternate text.
inline constexpr std::string_view kBlanketBidLayout = R"layout(
report body=500,1156,7500,9094 font="Arial 7"

header at=500,500,7500,646
| kind  | label | text or field          | picture | x    | y   | w    | h   | attributes     |
|-------|-------|------------------------|---------|------|-----|------|-----|----------------|
| text  |       | "Page:"                |         | 52   | 31  | -    | -   |                |
| field |       | #PAGE                  | @N4     | 438  | 31  | -    | -   |                |
| text  |       | "*** Confidential ***" |         | 3146 | 31  | 1219 | 177 | bold, centred  |
| text  |       | "Run:"                 |         | 6344 | 42  | 292  | 156 | right          |
| field |       | RUNDATE                | @d2     | 6813 | 42  | 604  | 156 | right          |
| text  |       | "Dez Iridovo Vevedu"   |         | 52   | 198 | 1240 | 177 | bold           |
| field |       | RPTTITLE               | @s60    | 1813 | 198 | 3896 | 177 | bold, centred  |
| field |       | RUNTIME                | @t7     | 6813 | 229 | 604  | 156 | right          |
| line  |       |                        |         | 21   | 396 | 7469 | 0   |                |
| text  |       | "Bid ID:"              |         | 42   | 448 | -    | -   | right          |
| field |       | PRO:BID_ID             | @s24    | 406  | 448 | 1927 | 177 |                |
| text  |       | "Opening Date:"        |         | 3063 | 448 | 760  | 177 | right          |
| field |       | HEA:OPEN_DATE          | @d2     | 3875 | 448 | -    | -   | right          |
| text  |       | "Delivery Period:"     |         | 5052 | 448 | 865  | 177 | right          |
| field |       | HEA:DEL_FROMDATE       | @d2     | 5948 | 448 | -    | -   | right          |
| text  |       | "to"                   |         | 6583 | 448 | 292  | 177 | centred        |
| field |       | HEA:DEL_TODATE         | @d2     | 6875 | 448 | -    | -   | right          |
| line  |       |                        |         | 10   | 594 | 9979 | 0   |                |

band ?MFRHDR keep
| kind  | label     | text or field     | picture          | x    | y    | w    | h    | attributes                |
|-------|-----------|-------------------|------------------|------|------|------|------|---------------------------|
| text  |           | "To:"             |                  | 31   | 21   | -    | -    |                           |
| field |           | Glo:Distributor   | @s36             | 240  | 21   | 2000 | 177  |                           |
| text  |           | "From:"           |                  | 2521 | 21   | 313  | 177  |                           |
| field |           | COM:COMPANY       | @s40             | 2885 | 21   | 2552 | 177  | 8 pt, bold                |
| text  |           | "Contact:"        |                  | 5563 | 21   | -    | -    | right                     |
| field |           | COM:CONTACT       | @s25             | 6031 | 21   | 1427 | 177  |                           |
| field |           | DISTADD           | @s36             | 240  | 167  | 2000 | 177  |                           |
| field |           | COM:ADDRESS       | @s40             | 2885 | 167  | 2229 | 177  |                           |
| text  |           | "Phone:"          |                  | 5563 | 167  | -    | -    | right                     |
| field |           | COM:PHONE         | @p(###)###-####p | 6031 | 167  | -    | -    |                           |
| field |           | DISTCSZ           | @s36             | 240  | 313  | 2000 | 177  |                           |
| field |           | COMCSZ            | @s36             | 2885 | 313  | 2073 | 177  |                           |
| text  |           | "Fax:"            |                  | 5563 | 313  | -    | -    | right                     |
| field |           | COM:FAX           | @p(###)###-####p | 6031 | 313  | -    | -    |                           |
| field |           | COM:COMMENT1      | @s55             | 3969 | 594  | 3469 | 177  |                           |
| text  |           | "Disclaimer:"     |                  | 3125 | 604  | 698  | 177  |                           |
| field |           | COM:COMMENT2      | @s55             | 3969 | 740  | 3469 | 177  |                           |
| field |           | COM:COMMENT3      | @s55             | 3969 | 885  | 3469 | 177  |                           |
| field |           | COM:COMMENT4      | @s55             | 3969 | 1031 | 3469 | 177  |                           |
| text  | ?MfrLabel | "Manufacturer:"   |                  | 42   | 1177 | 656  | 177  | brand="Brand:"            |
| field |           | PRO:MANUFAC       | @s36             | 750  | 1177 | 2323 | 156  | 8 pt, bold                |
| field |           | COM:COMMENT5      | @s55             | 3969 | 1177 | 3469 | 177  |                           |
| text  |           | "Terms:"          |                  | 344  | 1323 | 354  | 177  |                           |
| field |           | MAN:TERMS         | @s15             | 750  | 1323 | -    | -    |                           |
| text  |           | "Minimum Shipment:" |                | 1740 | 1323 | 958  | 177  |                           |
| field |           | PRD:MIN_DROP      | @s15             | 2771 | 1323 | -    | -    |                           |
| field |           | COM:COMMENT6      | @s55             | 3969 | 1323 | 3469 | 177  |                           |
| field |           | COM:COMMENT7      | @s55             | 3969 | 1458 | 3469 | 177  |                           |
| text  |           | "Remarks:"        |                  | 31   | 1604 | -    | -    |                           |
| field |           | Glo:Remarks       | @s65             | 542  | 1604 | 4458 | 177  |                           |
| field |           | Glo:Remarks2      | @s65             | 542  | 1740 | 4458 | 177  |                           |

band ?DETAILBAND
| kind  | label        | text or field         | picture | x    | y   | w    | h   | attributes         |
|-------|--------------|-----------------------|---------|------|-----|------|-----|--------------------|
| line  |              |                       |         | 10   | 10  | 7479 | 0   |                    |
| text  |              | "Unit"                |         | 3885 | 31  | 250  | 156 |                    |
| text  |              | "Product Code"        |         | 21   | 42  | 740  | 177 |                    |
| text  |              | "Pack"                |         | 802  | 42  | -    | -   |                    |
| text  |              | "Product Description" |         | 1552 | 42  | 1052 | 177 |                    |
| text  |              | "Del Price"           |         | 3313 | 42  | 479  | 177 |                    |
| text  |              | "FOB Price"           |         | 4177 | 42  | 479  | 177 |                    |
| text  |              | "Unit"                |         | 4781 | 42  | 250  | 156 |                    |
| text  |              | "Allowance"           |         | 5104 | 42  | 625  | 177 |                    |
| text  |              | "Price Expire"        |         | 5990 | 42  | 583  | 177 |                    |
| text  |              | "Allowance Expire"    |         | 6677 | 42  | 802  | 177 |                    |
| field |              | PRO:PBCODE            | @s14    | 21   | 188 | 771  | 177 |                    |
| field |              | PRO:PACK              | @s14    | 802  | 188 | 708  | 177 |                    |
| field |              | PRO:DESCRIP           | @s36    | 1542 | 188 | 1760 | 177 |                    |
| field |              | PRO:PRICE             | @s10    | 3313 | 188 | -    | -   |                    |
| field |              | PRO:UNIT              | @s2     | 3885 | 188 | -    | -   |                    |
| field |              | PRO:FPRICE            | @s10    | 4177 | 188 | -    | -   | right              |
| field |              | PRO:FUNIT             | @s2     | 4781 | 188 | -    | -   |                    |
| field |              | PRO:ALLOW             | @s15    | 5104 | 188 | -    | -   |                    |
| field |              | PRO:TERMOFGUAN        | @d2     | 5990 | 188 | 646  | 156 |                    |
| field |              | PRO:TERMOFALLOW       | @d2     | 6677 | 188 | 740  | 156 |                    |
| text  | ?MfrRefLabel | "Mfr.Ref.#"           |         | 563  | 333 | 740  | 177 | right, brand="Brand Ref#" |
| field |              | PRO:MFR_REFNUM        | @s10    | 1375 | 333 | 1323 | 177 |                    |
| text  |              | "Gross Wt."           |         | 2792 | 333 | 719  | 156 | right              |
| field |              | PRD:GROSS_WT          | @n-8.2  | 3500 | 333 | 635  | 156 |                    |
| text  |              | "Net Wt."             |         | 4281 | 333 | 583  | 156 | right              |
| field |              | PRD:NET_WT            | @n-8.2  | 4854 | 333 | 667  | 156 |                    |

band ?COMMENTS
| kind  | label | text or field | picture | x   | y   | w    | h   | attributes |
|-------|-------|---------------|---------|-----|-----|------|-----|------------|
| text  |       | "Comments:"   |         | 21  | 10  | 573  | 177 |            |
| field |       | COMMLINE1     | @s121   | 635 | 10  | 6802 | 177 |            |
| field |       | COMMLINE2     | @s121   | 635 | 146 | 6802 | 177 |            |

band ?MFREND
| kind | label | text or field | picture | x  | y  | w    | h | attributes |
|------|-------|---------------|---------|----|----|------|---|------------|
| line |       |               |         | 10 | 10 | 7479 | 0 |            |

band ?SPECMSGS2
| kind    | label | text or field | picture | x  | y  | w    | h | attributes |
|---------|-------|---------------|---------|----|----|------|---|------------|
| textbox |       | SPECSMSG2     |         | 42 | 10 | 7333 | - |            |

footer at=500,10250,7500,250

form at=500,500,7500,10000
)layout";

}  // namespace tdx::reports
