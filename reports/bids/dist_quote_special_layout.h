// The special-format distributor quote's page layout, as data (runtime/report/LAYOUT.md).
//
// Landscape letter, thousandths of an inch, Arial 10 unless a section says otherwise. The page
// header carries the broker's name and address line, the footer "Page: x of y" (#PAGES is
// filled in on the queued pages once the run knows the count). The bands, in the order a form
// prints them:
//   ?FORMHEAD  the form heading of a brand: bid, agency, dates, the brand's terms, minimums and
//              special notes, the remarks, and the grid's column headings (the range headings
//              and the unit show the form's first line);
//   ?LINE      one grid row per product line; starts 10 above its place so the frames join;
//   ?DISTHEAD  the heading of the distributor table;
//   ?DISTROW   one row per distributor of the form (name order); starts 10 above its place.
// Each band keeps its declared height: a long remark never pushes the grid away from its
// heading.
#pragma once

#include <string_view>

namespace tdx::reports {

// DistQuoteSpecialReport::layout() parses this text once, through builtin_layout under the name
// "dist_quote_special.layout", and keeps the result for every later run. The band names must stay
// the same as the names the report prints: ?FORMHEAD, ?LINE, ?DISTHEAD and ?DISTROW. The
// report-local fields must stay the same as the names resolve() answers: LOC:CPYADDRESS, AGECSZ,
// LOC:GUARANTEE, LOC:SPECIALNOTES, LOC:NET, DQ:NAME, DQ:CONTACT and GLO:SPECDISTRQUOTERMKS. The
// vertical rules of the ?FORMHEAD column headings sit at the same x positions as those of ?LINE
// (771 through 8802), so moving a column means moving it in both bands.
inline constexpr std::string_view kDistQuoteSpecialLayout = R"layout(
report title="DistQuoteRptSpecial" body=500,823,9802,6927 font="Arial 10 regular" landscape

header at=500,500,9802,313 font="Arial 12"
| kind  | label | text or field   | picture | x    | y   | w    | h   | attributes              |
|-------|-------|-----------------|---------|------|-----|------|-----|-------------------------|
| field |       | COM:COMPANY     | @s40    | 21   | -21 | 4208 | 208 | Tahoma 12 bold, left    |
| text  |       | "Bid Pricing"   |         | 4542 | -21 | 1063 | 208 | Tahoma bold, centred    |
| field |       | LOC:CPYADDRESS  | @s99    | 10   | 156 | 4521 | 188 | 8 pt, regular           |

band ?FORMHEAD at=0,0,-,- height=1885 maxheight=1885 font="Arial 8"
| kind    | label | text or field          | picture          | x    | y    | w    | h   | attributes      |
|---------|-------|------------------------|------------------|------|------|------|-----|-----------------|
| text    |       | "Manufacturer:"        |                  | 21   | 42   | -    | -   |                 |
| field   |       | PRO:MANUFAC            | @s36             | 1375 | 42   | 2646 | 177 |                 |
| text    |       | "Bid Period:"          |                  | 4156 | 42   | -    | -   |                 |
| field   |       | HEA:DEL_FROMDATE       | @d2              | 4865 | 52   | -    | -   | left            |
| text    |       | "thru"                 |                  | 5531 | 52   | -    | -   |                 |
| field   |       | HEA:DEL_TODATE         | @d2              | 5823 | 52   | -    | -   | left            |
| text    |       | "Date to MF:"          |                  | 6719 | 42   | -    | -   |                 |
| field   |       | BeginDate2             | @d2              | 7594 | 42   | -    | -   | left            |
| text    |       | "Issued By:"           |                  | 21   | 208  | -    | -   |                 |
| field   |       | HEA:BID_AGENCY         | @s36             | 1375 | 208  | 2646 | 177 |                 |
| text    |       | "Min Pickup:"          |                  | 4156 | 208  | -    | -   |                 |
| field   |       | MAN:MIN_PICKUP         | @s15             | 4896 | 208  | -    | -   |                 |
| text    |       | "Operator Bid #:"      |                  | 6719 | 208  | -    | -   |                 |
| field   |       | HEA:BID_ID             | @s24             | 7594 | 208  | -    | -   |                 |
| field   |       | AGE:ADDRESS            | @s30             | 1365 | 333  | -    | -   |                 |
| text    |       | "Min Delivered:"       |                  | 4156 | 365  | -    | -   |                 |
| field   |       | MAN:MIN_DROP           | @s15             | 4896 | 365  | -    | -   |                 |
| text    |       | "Due Date:"            |                  | 6719 | 365  | -    | -   |                 |
| field   |       | HEA:OPEN_DATE          | @d2              | 7594 | 365  | -    | -   | left            |
| field   |       | AGECSZ                 | @s36             | 1385 | 469  | 2625 | 177 |                 |
| text    |       | "Prices Guaranteed Thru:" |               | 21   | 646  | -    | -   |                 |
| field   |       | LOC:GUARANTEE          | @s45             | 1375 | 646  | 2708 | 177 |                 |
| text    |       | "Needed By:"           |                  | 6719 | 646  | -    | -   |                 |
| field   |       | EndDate2               | @d2              | 7594 | 646  | -    | -   | left            |
| text    |       | "Terms:"               |                  | 21   | 802  | -    | -   |                 |
| field   |       | MAN:TERMS              | @s15             | 1375 | 802  | 1250 | 177 |                 |
| text    |       | "Mfr Bid Nbr:"         |                  | 2677 | 802  | -    | -   |                 |
| field   |       | SPE:MFR_BIDNUM         | @s10             | 3323 | 802  | -    | -   |                 |
| text    |       | "Quoted By:"           |                  | 4156 | 802  | -    | -   |                 |
| field   |       | COM:CONTACT            | @s25             | 4896 | 802  | -    | -   | left            |
| text    |       | "Phone:"               |                  | 6729 | 802  | -    | -   |                 |
| field   |       | COM:PHONE              | @p(###)###-####p | 7167 | 802  | -    | -   | left            |
| text    |       | "Fax:"                 |                  | 8146 | 802  | -    | -   |                 |
| field   |       | COM:FAX                | @p(###)###-####p | 8490 | 802  | -    | -   | left            |
| textbox |       | GLO:SPECDISTRQUOTERMKS |                  | 10   | 1000 | 3896 | 417 |                 |
| text    |       | "Special Notes:"       |                  | 4156 | 1000 | -    | -   |                 |
| textbox |       | LOC:SPECIALNOTES       |                  | 4906 | 1000 | 4854 | 417 |                 |
| box     |       |                        |                  | 21   | 1438 | 9750 | 406 |                 |
| line    |       |                        |                  | 771  | 1438 | 0    | 406 |                 |
| line    |       |                        |                  | 1375 | 1438 | 0    | 406 |                 |
| line    |       |                        |                  | 2219 | 1438 | 0    | 406 |                 |
| line    |       |                        |                  | 4240 | 1438 | 0    | 406 |                 |
| line    |       |                        |                  | 5063 | 1438 | 0    | 406 |                 |
| line    |       |                        |                  | 5844 | 1438 | 0    | 406 |                 |
| line    |       |                        |                  | 6583 | 1573 | 0    | 271 |                 |
| line    |       |                        |                  | 7302 | 1573 | 0    | 271 |                 |
| line    |       |                        |                  | 8052 | 1573 | 0    | 271 |                 |
| line    |       |                        |                  | 8802 | 1573 | 0    | 271 |                 |
| line    |       |                        |                  | 5844 | 1563 | 3917 | 0   |                 |
| line    |       |                        |                  | 5844 | 1698 | 2958 | 0   |                 |
| text    |       | "Bid Item"             |                  | 188  | 1635 | -    | -   | bold            |
| text    |       | "Quantity"             |                  | 844  | 1635 | -    | -   | bold            |
| text    |       | "Code"                 |                  | 1458 | 1635 | -    | -   | bold            |
| text    |       | "Descriptiom"          |                  | 2333 | 1635 | -    | -   | bold            |
| text    |       | "Pack"                 |                  | 4438 | 1635 | -    | -   | bold            |
| text    |       | "FOB"                  |                  | 5219 | 1635 | -    | -   | bold            |
| text    |       | "Current Bracket Pricing   per" |         | 6594 | 1438 | -    | -   | bold            |
| field   |       | PRO:UNIT               | @s2              | 8281 | 1438 | -    | -   | bold            |
| field   |       | PRD:RANGE1             | @s10             | 5917 | 1583 | -    | -   | 7 pt, bold, centred |
| field   |       | PRD:RANGE2             | @s10             | 6656 | 1583 | -    | -   | 7 pt, bold, centred |
| field   |       | PRD:RANGE3             | @s10             | 7385 | 1594 | -    | -   | 7 pt, bold, centred |
| field   |       | PRD:RANGE4             | @s10             | 8135 | 1594 | -    | -   | 7 pt, bold, centred |
| field   |       | PRD:RANGE5             | @s10             | 5917 | 1719 | -    | -   | 7 pt, bold, centred |
| field   |       | PRD:RANGE6             | @s10             | 6656 | 1719 | -    | -   | 7 pt, bold, centred |
| field   |       | PRD:RANGE7             | @s10             | 7385 | 1719 | -    | -   | 7 pt, bold, centred |
| field   |       | PRD:RANGE8             | @s10             | 8135 | 1719 | -    | -   | 7 pt, bold, centred |
| text    |       | "Allowance"            |                  | 8990 | 1635 | -    | -   | bold            |

band ?LINE at=0,-10,-,- height=250 maxheight=250 font="Arial 7"
| kind  | label | text or field | picture  | x    | y   | w    | h   | attributes |
|-------|-------|---------------|----------|------|-----|------|-----|------------|
| box   |       |               |          | 21   | 0   | 9750 | 250 |            |
| line  |       |               |          | 771  | 0   | 0    | 250 |            |
| line  |       |               |          | 1375 | 0   | 0    | 250 |            |
| line  |       |               |          | 2219 | 0   | 0    | 250 |            |
| line  |       |               |          | 4240 | 0   | 0    | 250 |            |
| line  |       |               |          | 5063 | 0   | 0    | 250 |            |
| line  |       |               |          | 5844 | 0   | 0    | 250 |            |
| line  |       |               |          | 6583 | 0   | 0    | 250 |            |
| line  |       |               |          | 7302 | 0   | 0    | 250 |            |
| line  |       |               |          | 8052 | 0   | 0    | 250 |            |
| line  |       |               |          | 8802 | 0   | 0    | 250 |            |
| field |       | PRO:LINE_NUM  | @s12     | 73   | 21  | 667  | 156 |            |
| field |       | PRO:QUAN      | @n10     | 781  | 21  | 563  | 156 | right      |
| field |       | PRO:PBCODE    | @s14     | 1438 | 21  | 792  | 156 |            |
| field |       | PRO:DESCRIP   | @s36     | 2302 | 21  | 1917 | 156 |            |
| field |       | PRO:PACK      | @s14     | 4292 | 21  | 740  | 156 |            |
| field |       | PRO:FPRICE    | @s10     | 5125 | 25  | 625  | 156 |            |
| field |       | PRO:FUNIT     | @s2      | 5688 | 25  | -    | -   |            |
| field |       | PRD:PRICE1    | @n13.4b  | 5865 | 21  | 708  | 156 | right      |
| field |       | PRD:PRICE2    | @n13.4b  | 6594 | 21  | 708  | 156 | right      |
| field |       | PRD:PRICE3    | @n13.4b  | 7333 | 21  | 708  | 156 | right      |
| field |       | PRD:PRICE4    | @n13.4b  | 8083 | 21  | 708  | 156 | right      |
| field |       | PRD:PRICE5    | @n13.4b  | 5865 | 115 | 708  | 156 | right      |
| field |       | PRD:PRICE6    | @n13.4b  | 6594 | 115 | 708  | 156 | right      |
| field |       | PRD:PRICE7    | @n13.4b  | 7333 | 115 | 708  | 156 | right      |
| field |       | PRD:PRICE8    | @n13.4b  | 8083 | 115 | 708  | 156 | right      |
| field |       | LOC:NET       | @s20     | 8833 | 21  | 906  | 156 |            |

band ?DISTHEAD at=0,0,-,- height=604 maxheight=604 font="Arial 7"
| kind  | label | text or field | picture | x    | y   | w    | h   | attributes |
|-------|-------|---------------|---------|------|-----|------|-----|------------|
| box   |       |               |         | 21   | 365 | 6250 | 240 |            |
| line  |       |               |         | 2344 | 365 | 0    | 240 |            |
| line  |       |               |         | 5281 | 365 | 0    | 240 |            |
| text  |       | "Distributor" |         | 802  | 406 | -    | -   | bold       |
| text  |       | "Contact"     |         | 3302 | 406 | -    | -   | bold       |
| text  |       | "Date"        |         | 5667 | 406 | -    | -   | bold       |

band ?DISTROW at=0,-10,-,- height=344 maxheight=344 font="Arial 7"
| kind  | label | text or field | picture | x    | y  | w    | h   | attributes |
|-------|-------|---------------|---------|------|----|------|-----|------------|
| box   |       |               |         | 21   | 0  | 6250 | 350 |            |
| line  |       |               |         | 2344 | 0  | 0    | 350 |            |
| line  |       |               |         | 5281 | 0  | 0    | 350 |            |
| field |       | DQ:NAME       | @s35    | 125  | 83 | 2125 | 156 |            |
| field |       | DQ:CONTACT    | @s25    | 2531 | 83 | 2521 | 156 |            |

footer at=500,7750,9802,250 font="Arial 8"
| kind  | label | text or field | picture | x    | y  | w   | h   | attributes |
|-------|-------|---------------|---------|------|----|-----|-----|------------|
| text  |       | "Page:"       |         | 3844 | 21 | -   | -   |            |
| field |       | #PAGE         | @N4     | 4229 | 21 | 385 | 208 | left       |
| text  |       | "of"          |         | 4563 | 21 | -   | -   |            |
| field |       | #PAGES        | @N4     | 4729 | 21 | 375 | 208 | left       |

form at=500,500,9802,7500
)layout";

}  // namespace tdx::reports
