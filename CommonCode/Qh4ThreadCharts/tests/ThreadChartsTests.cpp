/*
 * Checks the nine charts, the table that ties them together and the nearest-colour lookup. The
 * expected data sits in two tables: kCardCodes gives the code of each row of each chart, and
 * kTellingRows gives the full contents of chosen rows. The lookup is compared with helpers that
 * compute distances on their own: RankedRows orders a chart's rows for one colour, and
 * FarthestColour searches the whole RGB cube for the colour worst served by a chart. Rows are
 * counted from 1 in the stated data but from 0 in vectors and lookup results, so the tests add or
 * subtract one between them.
 */
#include "Qh4ThreadCharts/GetNearestOldColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <queue>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace QorSoftware;

namespace {

// One chart's codes as a single text. The adjacent literals below are joined by the language, so
// each piece except a chart's last must end in a blank; without it two codes would run together
// and the row count would no longer match.
struct CardCodes {
    OldManufacturers chart;
    const char* codes; // separated by single blanks
};

// The full contents expected of one row. The tests subtract 1 from row before indexing, so a value
// of 0 would wrap around to a huge index.
struct TellingRow {
    OldManufacturers chart;
    size_t row; // from 1
    const char* code;
    int r, g, b;
    const char* name;
};

// The cards' codes in card order.
const CardCodes kCardCodes[] = {
    {MadeiraRayon,
     "1022 1023 1180 1083 1224 1359 1135 1223 1064 1124 1125 1069 1159 1067 1068 1171 1172 1137 1024 1025 "
     "1225 1066 1026 1270 1065 1070 1155 1278 1055 1053 1017 1013 1152 1018 1019 1016 1317 1107 1378 1146 "
     "1221 1179 1174 1116 1014 1108 1154 1147 1181 1384 1385 1173 1226 1178 1254 1020 1078 1021 1315 1307 "
     "1037 1039 1121 1117 1354 1184 1081 1281 1381 1188 1032 1122 1334 1033 1311 1030 1143 1330 1335 1166 "
     "1366 1312 1242 1343 1044 1243 1132 1176 1297 1093 1045 1299 1380 1298 1279 1304 1390 1397 1301 1247 "
     "1370 1149 1358 1141 1382 1386 1236 1252 1227 1392 1303 1396 1393 1357 1156 1306 1105 1305 1113 1374 "
     "1238 1035 1362 1365 1363 1375 1162 1160 1395 1391 1394 1100 1099 1104 1150 1106 1340 1190 1191 1157 "
     "1192 1289 1089 1294 1153 1012 1360 1364 1175 1042 1076 1387 1233 1031 1319 1111 1235 1341 1119 1015 "
     "1115 1082 1127 1253 1126 1056 1338 1344 1057 1123 1061 1120 1148 1182 1321 1309 1187 1186 1234 1034 "
     "1109 1110 1383 1183 1389 1310 1080 1232 1388 1320 1112 1313 1322 1167 1074 1075 1028 1133 1029 1134 "
     "1092 1027 1177 1376 1296 1161 1096 1094 1095 1295 1091 1291 1290 1293 1292 1088 1246 1090 1185 1052 "
     "1371 1073 1097 1280 1046 1047 1245 1302 1251 1250 1051 1079 1103 1249 1101 1050 1369 1170 1049 1248 "
     "1169 1168 1048 1350 1140 1062 1063 1010 1011 1118 1041 1241 1259 1336 1059 1129 1130 1131 1329 1144 "
     "1138 1260 1128 1084 1058 1158 1145 1054 1142 1114 1038 1036 1043 1244 1000 1086 1085 1087 1040 1240 "
     "1239 1318 1060 1136 1001 1002 1003 1071"},
    {SulkyRayon,
     "1001 1002 1071 1086 1218 1321 1270 1268 1229 1508 1211 1228 1156 1173 1210 1209 630 1212 1272 1271 "
     "1063 1331 1100 1047 1276 1510 1274 1049 1277 1279 1280 1101 1278 1051 1232 569 1079 1208 1046 525 "
     "538 1230 1104 1177 1322 1332 1176 1175 1174 1077 1275 1207 1287 1103 580 1286 1045 1288 640 571 1503 "
     "1517 1151 1204 1205 1305 1285 1162 1233 1171 1536 1513 1090 1206 1096 1251 1250 1095 1094 1252 1534 "
     "1253 1202 1030 1226 1242 1293 1042 1199 1197 1200 1076 526 1535 572 1143 1198 643 505 1283 1294 1044 "
     "1043 1182 1223 1074 1291 1203 1172 1222 1201 1249 1134 1289 1248 1145 1284 1292 1028 1029 1196 1235 "
     "1112 1301 1302 1165 1295 1298 1297 1193 1031 1080 1033 1300 1189 1214 1215 1183 1192 1255 1032 1194 "
     "1122 1299 1296 1254 1195 1068 1113 1120 1064 1015 1016 1020 1259 1019 1017 1258 619 1307 1119 1190 "
     "1309 1034 1311 1111 1121 1225 1115 1108 1224 1256 1109 1191 1511 1231 1533 1188 1257 1148 1154 1081 "
     "1237 1117 1304 1213 1325 1327 1236 1328 1011 1219 1040 1041 1166 1220 1329 1306 1240 1234 1005 1227 "
     "1022 1067 1061 1066 1135 1167 1070 1023 1187 1124 1185 502 1083 1333 1024 1137 1159 562 1313 523 "
     "1126 1056 521 1057 1058 1247 568 1158 1239 1021 621 1216 1217 1264 1054 1186 567 1025 1065 1238 1168 "
     "1078 1184 1246 1181 1317 1037 1147 561 1039 1263 1169 1035 1312 1082 1127 1055 1149 1128 1266 1170 "
     "1265 1130 1267 1129 1059 1131 1179 1085 1180"},
    {IsafilRayon,
     "270 505 580 590 600 605 610 713 260 510 520 620 615 625 221 542 545 940 726 660 640 630 506 702 704 "
     "805 800 811 821 635 830 900 1100 1101 1099 1300 1060 1362 1113 1211 1320 1304 1305 1302 2180 1352 "
     "1351 1430 1421 1905 1313 1311 1324 1348 2165 1870 1630 1850 1849 1600 1701 1705 1703 1800 1902 1802 "
     "1805 1900 1913 2100 1914 2123 2170 2168 1860 1855 1840 1750 1921 1842 1912 1761 2053 2051 2360 1960 "
     "2152 2241 2332 2333 2250 2230 2220 2300 2555 2550 2524 2513 2520 2310 2505 2500 2502 2650 2640 2620 "
     "2600 2611 2810 2715 2645 3045 2830 3040 2820 2712 3213 3103 3262 3241 3340 3230 3200 3540 3110 2743 "
     "3661 3845 3430 3321 3420 3211 3301 3330 3102 3222 3133 3761 3631 3611 3543 3322 3353 3355 4071 3752 "
     "3840 3820 3810 3600 3961 3910 3901 4030 4105 4032 3851 3952 3743 3443 3344 4040 4121 4111 4100 3822 "
     "4232 4022 4133 4432 4440 4430 4420 4231 4421 4400 4500 4643 4644 4516 5040 5460 4250 4840 4620 4610 "
     "4513 5050 5020 5111 5000 5240 5230 5210 5431 5542 5255 5375 5470 5620 5515 5422 5425 5326 5611 5600 "
     "5650 6051 5840 5610 5531 5832 5833 5633 5933 5934 970 251 232 442 241 352 6133 345 465 6156 6071 453 "
     "454 6065 5765 5944 5766 5776 761 532 822 551 936 747 851 842 961 1140 1361 1041 932 933 1342 1355 "
     "1346 1376 670 870 1172 853 945 866 1061 1573 1055 1876 1366 1276 672 873 732 109 112 2578 15 10 150 "
     "3971 124 142 104 145 156 1972 141 108 152 111 107 2675 4175 20"},
    {RARayon,
     "2243 2223 2599 2237 2373 2374 2293 2591 2244 2246 2248 2228 2412 2375 2249 2252 2225 2587 2496 2376 "
     "2494 2495 2491 2497 2498 2499 2501 2502 2503 2259 2415 2260 2416 2261 2504 2500 2417 2262 2418 2281 "
     "2419 2378 2263 2420 2233 2219 2266 2267 2268 2421 2270 2505 2506 2277 2507 2508 2509 2377 2413 2253 "
     "2255 2256 2257 2294 2258 2414 2510 2511 2512 2513 2514 2515 2516 2517 2492 2518 2521 2239 2304 2275 "
     "2305 2306 2307 2441 2388 2519 2520 2442 2389 2222 2210 2438 2302 2523 2522 2524 2525 2526 2527 2528 "
     "2529 2530 2533 2531 2532 2534 2450 2439 2440 2303 2386 2535 2387 2215 2382 2598 2300 2283 2206 2269 "
     "2383 2433 2434 2435 2301 2245 2384 2220 2280 2436 2385 2437 2536 2540 2577 2537 2538 2539 2541 2271 "
     "2272 2423 2379 2276 2285 2286 2588 2424 2314 2422 2600 2425 2288 2426 2380 2490 2427 2428 2429 2254 "
     "2430 2381 2431 2287 2590 2291 2432 2292 2308 2443 2309 2589 2444 2310 2204 2445 2446 2311 2312 2390 "
     "2447 2391 2448 2449 2241 2282 2221 2278 2451 2392 2315 2594 2411 2316 2250 2317 2202 2318 2452 2393 "
     "2313 2238 2279 2211 2319 2320 2214 2453 2410 2240 2208 2454 2578 2579 2580 2284 2455 2597 2456 2321 "
     "2457 2322 2226 2230 2229 2458 2601 2459 2584 2595 2209 2323 2460 2542 2543 2544 2545 2546 2547 2548 "
     "2553 2549 2550 2552 2554 2551 2555 2557 2556 2558 2559 2560 2561 2562 2264 2461 2324 2234 2408 2394 "
     "2409 2213 2462 2325 2235 2326 2463 2395 2464 2465 2466 2242 2396 2327 2328 2467 2397 2236 2329 2468 "
     "2218 2469 2581 2330 2289 2295 2493 2398 2247 2216 2331 2212 2470 2332 2399 2596 2400 2471 2201 2333 "
     "2336 2299 2472 2480 2205 2334 2582 2335 2473 2232 2489 2273 2593 2474 2203 2475 2400 2401 2476 2224 "
     "2298 2477 2488 2227 2478 2251 2372 2337 2402 2338 2479 2231 2290 2481 2339 2563 2564 2566 2567 2569 "
     "2568 2570 2586 2602 2571 2572 2573 2575 2576 2403 2574 2340 2207 2274 2482 2483 2592 2585 2484 2404 "
     "2485 2405 2486 2406 2407 2217 2265 2341 2565 2487 2296 2297 2342 2343"},
    {RAPoly,
     "5543 5523 5544 5537 5546 5528 7712 5675 5549 5552 5525 5676 5591 5732 5592 5800 5559 5560 5561 5806 "
     "5717 5718 5581 5719 5678 5563 5533 5519 5811 5566 5567 5568 5570 5677 5553 5556 5594 5558 5539 5604 "
     "5575 5607 5741 5689 5801 5510 5738 5602 5750 5739 5740 5603 5824 5686 5687 5515 5682 5600 5583 5506 "
     "5569 5683 5733 5734 5601 5545 5684 5520 5580 5736 5685 5737 5572 5614 5722 5585 5586 5588 5728 5729 "
     "5554 5681 5803 5587 5608 5743 5609 5809 5810 5522 5610 5504 5745 5611 5612 5690 5746 5691 5748 5813 "
     "5749 5541 5521 5613 5578 5751 5692 5615 7711 5616 5550 5617 5502 5618 5752 5693 5538 5579 5511 5619 "
     "5620 5514 5812 7710 5540 5508 5584 5755 5756 5621 5757 5622 5526 5530 5529 5758 5509 5759 5623 5760 "
     "5805 5564 5761 5534 5708 5694 5709 5513 5762 5625 5626 5763 5695 5764 5765 5535 5766 5542 5696 5767 "
     "5536 5629 5505 5772 5634 5518 5769 5630 5589 5595 5698 5547 5516 5631 5512 5770 5632 5699 5633 5771 "
     "5501 5599 5773 5532 5789 5573 5774 5503 5700 5701 5636 5776 5524 5777 5598 5527 5778 5788 5551 5672 "
     "5637 5638 5779 5531 5702 5780 5815 5590 5781 5639 5703 5640 5507 5574 5782 5783 5784 5704 5785 5705 "
     "5802 5786 5707 5517 5565 5787 5641 5596 5597 5642 5643 5635"},
    {StickmaPoly,
     "61187 61023 61124 61067 61135 61185 61159 61126 61258 61259 61020 61181 61147 61037 61039 61108 "
     "61034 61169 61035 61224 61511 61231 61533 61191 61109 61033 61195 61029 61074 61222 61145 61094 "
     "61045 61513 61230 61096 61208 61079 61174 61101 61051 61047 61510 61209 61177 61176 61103 61156 "
     "61211 61212 61005 61041 61508 61127 61082 61017 61180 61057 61058 61170 61129 61158 61236 61028 "
     "61172 61252 61196 61198 61200 61535 61044 61220 61171 61042 61113 61225 61064 61119 61154 61061 "
     "61149 61055 61019 61056 61070 61024 61137 61065 61025 61184 61078 61021 61190 61121 61193 61032 "
     "61080 61255 61192 61122 61194 61076 61112 61197 61043 61090 61206 61162 61517 61536 61503 61046 "
     "61128 61179 61189 61183 61130 61040 61219 61166 61203 61077 61218 61011 61001 61002 61071"},
    {MadeiraPoly,
     "1623 1924 1735 1971 1980 1683 1866 1771 1624 1725 1772 1670 1626 1959 1625 1792 1791 1773 1723 1870 "
     "1765 1755 1819 1779 1965 1987 1678 1637 1878 1816 1948 1994 1838 1747 1839 1981 1974 1784 1758 1781 "
     "1986 1835 1782 1919 1921 1721 1990 1787 1984 1833 1788 1789 1922 1630 1874 1843 1742 1944 1953 1675 "
     "1829 1842 1934 1992 1896 1827 1892 1846 1985 1849 1979 1703 1851 1651 1988 1900 1749 1770 1848 1769 "
     "1706 1862 1811 1841 1641 1739 1886 1660 1854 1744 1794 1757 1884 1682 1945 1753 1853 1658 1942 1999 "
     "1680 1911 1964 1764 1844 1762 1902 1790 1847 1694 1895 1695 1960 1775 1776 1967 1966 1917 1707 1915 "
     "1754 1855 1927 1622 1861 1955 1951 1882 1752 1817 1820 1952 1778 1621 1638 1973 1958 1815 1620 1993 "
     "1681 1710 1831 1631 1880 1832 1633 1830 1943 1733 1642 1767 1676 1722 1766 1743 1643 1932 1828 1893 "
     "1977 1797 1645 1890 1991 1652 1879 1704 1903 1989 1750 1970 1793 1657 1738 1941 1635 1983 1632 1760 "
     "1610 1690 1996 1705 1756 1796 1956 1795 1800 1957 1859 1931 1997 1640 1810 1860 1801 1802 1804 1803"},
    {IsacordPoly,
     "0015 0010 0101 0670 0970 0270 0250 0520 0310 0311 0600 0221 0542 0811 0821 0940 0932 0933 0660 0640 "
     "0630 0713 0506 0702 0704 0800 1220 1102 1300 1114 1430 1311 1334 1342 1355 1346 1060 1362 1551 1532 "
     "1351 1352 1304 1305 1701 1600 1725 1703 1800 1900 1902 1911 1913 1912 2123 2171 2170 2166 1860 2160 "
     "1755 1761 1840 2220 2152 2051 2153 1921 2320 2300 1906 2241 2222 2333 2363 2155 2250 2650 2655 2560 "
     "2550 3040 3045 2640 2520 2521 2506 2500 2830 2711 2600 2810 2715 3650 3761 3840 3641 3331 3241 3211 "
     "3600 3611 3543 3210 3541 3102 3110 3536 3353 3355 3344 4071 3951 3962 4230 4111 4113 3910 3820 3810 "
     "3901 4101 4010 4032 3953 3323 3743 4133 3444 4250 5050 4240 4430 4220 4620 5115 5101 5100 4610 4421 "
     "4531 3842 4643 4644 4442 4033 4515 6051 5650 5220 5230 5822 5610 5531 5210 5633 5833 5933 5934 5422 "
     "5326 5944 6156 5866 5374 0870 0761 0532 0232 0546 0822 0832 0552 0352 0442 0453 6133 0345 0941 1055 "
     "0747 0465 1876 1366 1140 1760 1172 0934 0851 0842 0672 0124 0874 1061 0853 0873 0722 0152 0108 0111 "
     "0776 0945 0150 3971 0142 0131 2674 0112 4174 0020"},
    {AlcazarRayon,
     "488 427 762 761 418 419 601 763 602 765 432 603 766 797 604 466 581 605 767 582 583 444 700 701 731 "
     "710 711 712 713 714 606 732 729 706 770 771 415 416 607 608 310 609 610 464 462 769 924 611 925 927 "
     "612 306 540 703 768 458 613 742 614 743 615 507 509 616 617 744 745 618 773 487 556 557 728 727 338 "
     "339 820 340 343 345 619 778 347 620 795 350 774 790 792 719 470 721 572 752 753 621 755 622 623 775 "
     "723 724 624 625 800 626 390 627 736 737 738 740 781 780 760 521 451"},
};

// The telling rows: chart, row counted from 1, code, red, green, blue, name.
const TellingRow kTellingRows[] = {
    {MadeiraRayon, 1, "1022", 255, 249, 137, "Lemonade"},
    {MadeiraRayon, 2, "1023", 255, 245, 68, "Daylily"},
    {MadeiraRayon, 5, "1224", 255, 226, 50, "Sun Yellow"},
    {MadeiraRayon, 10, "1124", 255, 226, 50, "Lemon"},
    {MadeiraRayon, 113, "1393", 43, 50, 20, "Peat"},
    {MadeiraRayon, 187, "1080", 213, 102, 213, "Dark Orchid"},
    {MadeiraRayon, 254, "1336", 64, 50, 51, "Peat"},
    {MadeiraRayon, 275, "1000", 2, 3, 4, "Emerald Black"},
    {MadeiraRayon, 285, "1001", 255, 255, 255, "Super White"},
    {MadeiraRayon, 287, "1003", 250, 245, 245, "Cr\xC3""\xA8""me White"},
    {MadeiraRayon, 288, "1071", 250, 250, 235, "Ivory"},
    {SulkyRayon, 1, "1001", 254, 254, 254, "Bright White"},
    {SulkyRayon, 15, "1210", 40, 36, 25, "Dk. Army Green"},
    {SulkyRayon, 17, "630", 104, 137, 85, "Moss Green"},
    {SulkyRayon, 62, "1517", 0, 84, 68, "Coachman Green"},
    {SulkyRayon, 269, "1131", 40, 36, 25, "Cloister Brown"},
    {SulkyRayon, 272, "1180", 141, 131, 122, "Med.Taupe"},
    {IsafilRayon, 1, "270", 249, 246, 192, "Pale Yellow"},
    {IsafilRayon, 2, "505", 255, 249, 137, "Lemon"},
    {IsafilRayon, 3, "580", 255, 245, 68, "Canary"},
    {IsafilRayon, 6, "605", 255, 209, 0, "Yellow"},
    {IsafilRayon, 7, "610", 255, 199, 0, "Black Eyed Susie"},
    {IsafilRayon, 10, "510", 241, 233, 174, "Nectar"},
    {IsafilRayon, 13, "615", 255, 209, 0, "Sunflower"},
    {IsafilRayon, 14, "625", 255, 222, 0, "Nectar"},
    {IsafilRayon, 23, "506", 255, 199, 0, "Goldenrod"},
    {IsafilRayon, 26, "805", 255, 171, 36, "Star Gold"},
    {IsafilRayon, 31, "830", 255, 171, 36, "Pumpkin"},
    {IsafilRayon, 32, "900", 255, 144, 0, "Golden Poppy"},
    {IsafilRayon, 46, "1352", 251, 168, 153, "Peach"},
    {IsafilRayon, 122, "3230", 134, 134, 207, "Forget-me-not"},
    {IsafilRayon, 123, "3200", 102, 100, 187, "Dk. Periwinkle"},
    {IsafilRayon, 163, "4121", 24, 192, 226, "Med. Turquoise"},
    {IsafilRayon, 174, "4231", 11, 193, 215, "Indian Ocean Blue"},
    {IsafilRayon, 195, "5431", 1, 156, 102, "Water Lilly"},
    {IsafilRayon, 217, "970", 223, 222, 199, "Putty"},
    {IsafilRayon, 230, "6065", 44, 50, 9, "Olivr Drab"},
    {IsafilRayon, 245, "1361", 255, 179, 141, "Peach"},
    {IsafilRayon, 271, "15", 252, 253, 255, "Snow White"},
    {IsafilRayon, 272, "10", 250, 253, 255, "Off White"},
    {IsafilRayon, 284, "111", 75, 77, 76, "Ash"},
    {IsafilRayon, 285, "107", 76, 85, 90, "Metal"},
    {IsafilRayon, 288, "20", 14, 21, 28, "Black"},
    {RARayon, 1, "2243", 235, 204, 219, "Light Pink"},
    {RARayon, 5, "2373", 255, 173, 195, "Pink Mist"},
    {RARayon, 22, "2495", 255, 173, 195, "Mountain Rose"},
    {RARayon, 60, "2253", 255, 177, 175, "Flesh Pink"},
    {RARayon, 63, "2257", 255, 192, 168, "Peach"},
    {RARayon, 67, "2510", 255, 192, 168, "Peach Blossom"},
    {RARayon, 68, "2511", 255, 177, 175, "Illusion"},
    {RARayon, 71, "2514", 0, 121, 111, "Brite Jade"},
    {RARayon, 75, "2492", 0, 119, 124, "J. Turquoise"},
    {RARayon, 90, "2222", 191, 243, 240, "Light Blue"},
    {RARayon, 99, "2527", 0, 67, 177, "Soldier Blue"},
    {RARayon, 114, "2215", 0, 5, 21, "Navy"},
    {RARayon, 139, "2541", 43, 40, 37, "Black Chrome"},
    {RARayon, 166, "2291", 212, 0, 143, "Passion"},
    {RARayon, 172, "2589", 0, 48, 63, "Deep Windsor"},
    {RARayon, 173, "2444", 0, 48, 63, "Dark Teal"},
    {RARayon, 176, "2445", 12, 151, 157, "M.D. Green"},
    {RARayon, 186, "2282", 151, 185, 104, "Flite Green"},
    {RARayon, 193, "2411", 23, 28, 21, "D.H. Green"},
    {RARayon, 198, "2318", 191, 243, 240, "Pale Green"},
    {RARayon, 245, "2554", 29, 86, 40, "Water Lilly"},
    {RARayon, 261, "2409", 255, 144, 0, "Yellow Mist"},
    {RARayon, 268, "2395", 255, 188, 51, "Cornsilk"},
    {RARayon, 273, "2396", 255, 188, 51, "Brite Yellow"},
    {RARayon, 274, "2327", 255, 144, 0, "Honeydew"},
    {RARayon, 283, "2581", 172, 54, 26, "Old Dark Tex Orange"},
    {RARayon, 297, "2400", 187, 135, 0, "Topaz"},
    {RARayon, 304, "2480", 175, 83, 100, "K.A. Bronze"},
    {RARayon, 317, "2400", 187, 135, 0, "Topaz"},
    {RARayon, 343, "2586", 247, 182, 58, "14 Kt. Gold"},
    {RARayon, 344, "2602", 222, 127, 15, "24 Kt. Gold"},
    {RARayon, 358, "2585", 122, 129, 133, "Banner Gray"},
    {RARayon, 369, "2565", 43, 40, 37, "Aged Charcoal"},
    {RARayon, 371, "2296", 14, 21, 28, "Black"},
    {RARayon, 372, "2297", 248, 252, 255, "Snow White"},
    {RARayon, 373, "2342", 255, 252, 248, "Natural White"},
    {RARayon, 374, "2343", 255, 254, 252, "Eggshell"},
    {RAPoly, 1, "5543", 251, 215, 216, "Light Pink"},
    {RAPoly, 7, "7712", 214, 55, 123, "Azalea"},
    {RAPoly, 13, "5591", 138, 0, 91, "Passion"},
    {RAPoly, 18, "5560", 138, 0, 91, "Hot Pink"},
    {RAPoly, 51, "5740", 0, 13, 38, "Blue Ink"},
    {RAPoly, 52, "5603", 0, 5, 21, "Light Navy"},
    {RAPoly, 53, "5824", 0, 13, 38, "Lt. Navy PN24"},
    {RAPoly, 93, "5745", 0, 168, 160, "M.D. Green"},
    {RAPoly, 109, "7711", 18, 36, 24, "D.H. Green"},
    {RAPoly, 124, "7710", 14, 125, 48, "Light Kelly"},
    {RAPoly, 158, "5542", 255, 199, 0, "Goldenrod"},
    {RAPoly, 159, "5696", 251, 175, 28, "Brite Yellow"},
    {RAPoly, 173, "5516", 255, 199, 0, "Marigold"},
    {RAPoly, 206, "5780", 171, 100, 104, "K.A. Bronze"},
    {RAPoly, 221, "5802", 133, 135, 132, "GS Gray"},
    {RAPoly, 228, "5596", 14, 21, 28, "Black"},
    {RAPoly, 229, "5597", 255, 255, 255, "Snow White"},
    {RAPoly, 232, "5635", 251, 232, 211, "Ivory"},
    {StickmaPoly, 1, "61187", 255, 222, 0, "Mimosa Yellow"},
    {StickmaPoly, 57, "61180", 123, 95, 68, "Med.Taupe"},
    {StickmaPoly, 109, "61517", 0, 72, 64, "Coachman Greeen"},
    {StickmaPoly, 125, "61001", 255, 255, 255, "Bright White"},
    {StickmaPoly, 127, "61071", 255, 245, 245, "Off White"},
    {MadeiraPoly, 1, "1623", 255, 237, 0, "Daffodil"},
    {MadeiraPoly, 157, "1643", 0, 5, 21, "Blue Black"},
    {MadeiraPoly, 189, "1800", 23, 30, 21, "Black"},
    {MadeiraPoly, 195, "1810", 143, 144, 146, "Putty"},
    {MadeiraPoly, 197, "1801", 234, 240, 255, "Powder Blue Tint"},
    {MadeiraPoly, 198, "1802", 235, 239, 255, "Aspen White"},
    {MadeiraPoly, 200, "1803", 238, 235, 223, "Ivory"},
    {IsacordPoly, 1, "0015", 255, 255, 255, "White "},
    {IsacordPoly, 2, "0010", 250, 250, 250, "Silky White"},
    {IsacordPoly, 9, "0310", 255, 222, 0, "Yellow"},
    {IsacordPoly, 10, "0311", 255, 199, 0, "Canary"},
    {IsacordPoly, 14, "0811", 255, 160, 0, "Candlelight"},
    {IsacordPoly, 24, "0702", 255, 160, 0, "Papaya"},
    {IsacordPoly, 26, "0800", 255, 199, 0, "Golden"},
    {IsacordPoly, 111, "3344", 0, 5, 21, "Midnight"},
    {IsacordPoly, 199, "0108", 122, 129, 133, "Cobblestone"},
    {IsacordPoly, 210, "0020", 23, 28, 21, "Black"},
    {AlcazarRayon, 1, "488", 250, 253, 158, "Buttermilk"},
    {AlcazarRayon, 3, "762", 249, 253, 95, "Lemon"},
    {AlcazarRayon, 4, "761", 255, 255, 0, "Bright Yellow"},
    {AlcazarRayon, 16, "466", 248, 217, 61, "Lemon"},
    {AlcazarRayon, 21, "583", 181, 124, 0, "Lilac Frost"},
    {AlcazarRayon, 61, "615", 87, 0, 151, "Purple"},
    {AlcazarRayon, 68, "618", 94, 0, 131, "Purple"},
    {AlcazarRayon, 70, "487", 205, 207, 197, "Silver"},
    {AlcazarRayon, 103, "624", 23, 54, 37, "Conifer"},
    {AlcazarRayon, 117, "451", 155, 179, 233, "Lake Blue"},
};

// Indexes the table directly, without the fallback of GetThreadTableEntry, so chart must be one of
// the nine enum values.
const std::vector<SThreadDbRGB>& Rows(OldManufacturers chart)
{
    return std::get<0>(ThreadTables[chart]);
}

// Builds the 0x00BBGGRR form that the lookup takes apart again. Each part must lie in 0 to 255, or
// it spills into its neighbour's byte. For example, (250, 245, 245) becomes 0x00F5F5FA.
std::uint32_t Pack(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}

// The lookup's measure written out again, with no early skipping of rows, so the tests have
// something to compare against. The colour is given as doubles because FarthestColour also
// measures from box centres such as 127.5. A row of exactly the asked colour gives 0.0, since each
// difference is zero.
double Distance(double R, double G, double B, const SThreadDbRGB& row)
{
    const double l = 0.349 * R + 0.537 * G + 0.114 * B;
    const double lr = 0.349 * row.r + 0.537 * row.g + 0.114 * row.b;
    const double dr = row.r - R, dg = row.g - G, db = row.b - B;
    return 0.5 * std::fabs(l - lr) + std::sqrt(dr * dr + dg * dg + db * db);
}

// The distance to the nearest row, without the lookup's limit of 255: the start value of 1e9 lies
// far above any distance within the cube. FarthestColour needs the true minimum here, because a
// value cut off at 255 would hide a colour that no row serves.
double NearestDistance(const std::vector<SThreadDbRGB>& rows, double r, double g, double b)
{
    double best = 1e9;
    for (const SThreadDbRGB& row : rows)
        best = std::min(best, Distance(r, g, b, row));
    return best;
}

// Rows of the chart from nearest to farthest for the colour; equal distances keep card order.
std::vector<size_t> RankedRows(const std::vector<SThreadDbRGB>& rows, int r, int g, int b)
{
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The sort has to be stable: twins at equal distance then stay in card order, which is the
    // lookup's own rule for ties. With a plain sort the rank of the two rows at 1.057 in the
    // RARayon case would be left open.
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        return Distance(r, g, b, rows[x]) < Distance(r, g, b, rows[y]);
    });
    return order;
}

// Tells whether a value agrees with a figure stated to some number of decimals, by allowing half a
// unit of the last one. A stated 24.1 with one decimal accepts 24.05 to 24.15. The extra 1e-12
// keeps values on the edge from failing through floating-point error.
bool RoundsTo(double value, double stated, int decimals)
{
    return std::fabs(value - stated) <= 0.5 * std::pow(10.0, -decimals) + 1e-12;
}

// The result of FarthestColour: a colour and the distance to its nearest row. The -1 defaults lie
// outside the range of real colours and distances.
struct Farthest {
    int r = -1, g = -1, b = -1;
    double distance = -1;
};

// The colour of the whole RGB cube whose nearest row is farthest away: best-first
// branch and bound over integer boxes, bounded by how fast a row's distance can
// change (1 + 0.5 |grad L| per unit of RGB distance).
Farthest FarthestColour(const std::vector<SThreadDbRGB>& rows)
{
    // The most a row's distance can change when the colour moves by one unit: 1 from the RGB root,
    // plus half the length of the brightness weights, sqrt(0.423166) / 2 or about 0.325. That
    // makes about 1.325, and the 1e-9 covers rounding. A smaller factor could give a box too low a
    // bound, and the search might then miss the farthest colour.
    const double lipschitz = 1.0 + 0.5 * std::sqrt(0.349 * 0.349 + 0.537 * 0.537 + 0.114 * 0.114) + 1e-9;
    // A block of colours with both corners included, and an upper limit on the nearest-row
    // distance of the colours in it. Ordering by bound makes the priority queue hand out the most
    // promising box first.
    struct Box {
        double bound;
        int lo[3], hi[3];
        bool operator<(const Box& o) const { return bound < o.bound; }
    };
    std::priority_queue<Box> queue;
    // Works out the bound of a box and queues it. The nearest-row distance is measured at the
    // centre, and the bound adds what it could grow by on the way to a corner. For the full cube a
    // corner lies about 220.8 from the centre, so that addition is about 293.
    auto push = [&](const int* lo, const int* hi) {
        Box box{};
        double half = 0;
        for (int a = 0; a < 3; ++a) {
            box.lo[a] = lo[a];
            box.hi[a] = hi[a];
            // Adds the square of half the side: a side from 0 to 255 gives 255 * 255 / 4 =
            // 16256.25. Dividing by 4.0 keeps the fraction that an integer division would lose.
            half += (hi[a] - lo[a]) * (hi[a] - lo[a]) / 4.0;
        }
        const double centre =
            NearestDistance(rows, (lo[0] + hi[0]) / 2.0, (lo[1] + hi[1]) / 2.0, (lo[2] + hi[2]) / 2.0);
        // A box of one colour has half equal to 0, so its bound is the measured distance itself
        // and not an estimate. The early return below relies on this.
        box.bound = centre + (half > 0 ? lipschitz * std::sqrt(half) : 0.0);
        queue.push(box);
    };
    const int lo[3] = {0, 0, 0}, hi[3] = {255, 255, 255};
    push(lo, hi);
    while (!queue.empty()) {
        const Box box = queue.top();
        queue.pop();
        // Splitting the longest side keeps the boxes close to cubes, which keeps the corner
        // distance, and with it the bound, small for the number of colours inside. On equal sides
        // the lower axis is taken.
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (box.hi[a] - box.lo[a] > box.hi[axis] - box.lo[axis])
                axis = a;
        // If even the longest side is zero, the box is a single colour and its bound is exact. The
        // boxes still queued have bounds no higher, so no colour in them can be farther from its
        // nearest row, and the search may stop.
        if (box.hi[axis] == box.lo[axis])
            return {box.lo[0], box.lo[1], box.lo[2], box.bound};
        // The halves share no colour and leave none out: 0 to 255 splits into 0 to 127 and 128 to
        // 255. As the side is longer than zero, mid lies below the upper end and neither half is
        // empty, so the boxes keep shrinking until single colours are reached.
        const int mid = (box.lo[axis] + box.hi[axis]) / 2;
        int hi1[3] = {box.hi[0], box.hi[1], box.hi[2]}, lo2[3] = {box.lo[0], box.lo[1], box.lo[2]};
        hi1[axis] = mid;
        lo2[axis] = mid + 1;
        push(box.lo, hi1);
        push(lo2, box.hi);
    }
    return {};
}

// Reads words separated by white space. The stream skips blanks before each word, so a trailing or
// doubled blank adds no empty entry that would upset the count.
std::vector<std::string> Split(const char* text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

} // namespace

// Pins the order of the table, the texts and the number of rows. A lookup through each chart then
// shows that the entry's manufacturer, material and weight reach the finished thread.
TEST(ThreadCharts, TableTiesEachChartToItsLineMaterialAndWeight)
{
    struct Case {
        const std::vector<SThreadDbRGB>* chart;
        const char* manufacturer;
        Qh4::MaterialType material;
        size_t rows;
    } const cases[] = {
        {&MadeiraRayonColours, "Madeira Rayon 40", Qh4::MaterialType::Rayon, 288},
        {&SulkyRayonColours, "Sulky Rayon 40", Qh4::MaterialType::Rayon, 272},
        {&IsafilRayonColours, "Isafil Rayon 40", Qh4::MaterialType::Rayon, 288},
        {&RARayonColours, "Robison-Anton Rayon 40", Qh4::MaterialType::Rayon, 374},
        {&RAPolyColours, "Robison-Anton Poly 40", Qh4::MaterialType::Poly, 232},
        {&StickmaPolyColours, "Sulky Poly Stickma 40", Qh4::MaterialType::Poly, 127},
        {&MadeiraPolyColours, "Madeira Poly Neon 40", Qh4::MaterialType::Poly, 200},
        {&IsacordPolyColours, "Icord Poly 40", Qh4::MaterialType::Poly, 210},
        {&AlcazarRayonColours, "Coats-Alcazar Rayon 40", Qh4::MaterialType::Rayon, 117},
    };
    // This must stop the test, because the loop below indexes the table with 0 to 8. The cases
    // stand in enum order for the same reason: i serves both as case number and as chart.
    ASSERT_EQ(ThreadTables.size(), 9u);
    for (unsigned i = 0; i < 9; ++i) {
        const Case& c = cases[i];
        const ThreadTableEntry& entry = ThreadTables[i];
        EXPECT_EQ(&std::get<0>(entry), c.chart) << i; // a reference, not a copy
        EXPECT_EQ(std::get<1>(entry), c.manufacturer);
        EXPECT_EQ(std::get<2>(entry), c.material);
        EXPECT_EQ(std::get<3>(entry), 40);
        EXPECT_EQ(c.chart->size(), c.rows) << c.manufacturer;
        // Capacity equal to size means that the chart's vector holds no spare room for further
        // rows.
        EXPECT_EQ(c.chart->capacity(), c.rows) << c.manufacturer;
        // Every row of the chart comes back as a thread of its line.
        const SThreadDbRGB& row = c.chart->at(c.rows / 2);
        // The middle row is looked up by its own colour, so there is an exact match. The checks
        // that follow read only what the whole chart shares, so they would hold even if an earlier
        // row of the same colour answered.
        const Qh4::CEmbThread t = GetNearestOldColour(Pack(row.r, row.g, row.b), static_cast<OldManufacturers>(i));
        EXPECT_EQ(t.manufacturerName, c.manufacturer);
        EXPECT_EQ(t.materialType, c.material);
        EXPECT_EQ(t.threadWeight, 40);
    }
    // The values start just past the last chart and go up to the largest unsigned one. Comparing
    // addresses shows that the entry at index 1 itself is returned and not a copy, which matters
    // since callers hold it by reference.
    for (unsigned chart : {9u, 10u, 255u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(&GetThreadTableEntry(chart), &ThreadTables[1]) << chart;
}

// Compares codes position by position. Order matters beyond looks: the lookup prefers the earlier
// of two equal rows, and the system database numbers its DisplayOrder by position, so a moved row
// can change an answer.
TEST(ThreadCharts, CodesStandInCardOrder)
{
    for (const CardCodes& card : kCardCodes) {
        const std::vector<SThreadDbRGB>& rows = Rows(card.chart);
        const std::vector<std::string> codes = Split(card.codes);
        // Differing lengths stop the test here, since the loop reads codes at each index of rows.
        // A blank missing between two codes in the text shows up at this point.
        ASSERT_EQ(rows.size(), codes.size()) << card.chart;
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].code, codes[i]) << card.chart << " row " << i + 1;
    }
}

// Checks the chosen rows field by field. They include the twins that share a colour and the
// extremes of several charts, on which the expected answers of the lookup tests depend.
TEST(ThreadCharts, TellingRowsAreStoredExactly)
{
    for (const TellingRow& t : kTellingRows) {
        // at() throws for a row number outside the chart, so a wrong entry in the table fails this
        // test and does not read beyond the vector.
        const SThreadDbRGB& row = Rows(t.chart).at(t.row - 1);
        EXPECT_EQ(row.code, t.code) << t.chart << " row " << t.row;
        EXPECT_EQ(row.r, t.r) << t.chart << " row " << t.row;
        EXPECT_EQ(row.g, t.g) << t.chart << " row " << t.row;
        EXPECT_EQ(row.b, t.b) << t.chart << " row " << t.row;
        EXPECT_EQ(row.name, t.name) << t.chart << " row " << t.row;
    }
    // Texts are kept byte for byte.
    EXPECT_EQ(IsacordPolyColours[0].name, "White ");
    // Index 286 is row 287. Its eleven characters take twelve bytes, because the accented letter
    // is two bytes in UTF-8, 0xC3 0xA8, at positions 2 and 3. A file saved in another encoding
    // would change the size or these bytes.
    const std::string creme = MadeiraRayonColours[286].name;
    ASSERT_EQ(creme.size(), 12u);
    EXPECT_EQ(static_cast<unsigned char>(creme[2]), 0xC3);
    EXPECT_EQ(static_cast<unsigned char>(creme[3]), 0xA8);
    // The colour is exactly that of row 287, so the name must come through the lookup with the
    // same bytes.
    EXPECT_EQ(GetNearestOldColour(Pack(250, 245, 245), MadeiraRayon).nickName, creme);
}

// Checks the codes as text: digits only, their lengths, and the number ranges of the four-digit
// cards. The codes stay strings because leading zeros count: "0015" would become "15" as a number.
TEST(ThreadCharts, CodesFollowEachCardsForm)
{
    // The test for an empty string is needed because all_of is true for an empty range, and a row
    // without a code would otherwise pass.
    auto digits = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    for (unsigned chart = 0; chart < 9; ++chart) {
        std::map<std::string, int> seen;
        for (const SThreadDbRGB& row : Rows(static_cast<OldManufacturers>(chart))) {
            EXPECT_TRUE(digits(row.code)) << chart << " " << row.code;
            ++seen[row.code];
        }
        // A code may occur once per chart, with one exception: "2400" stands twice in RARayon, in
        // rows 297 and 317. This is the case for which the system database adds a repeat number to
        // its UUID key.
        for (const auto& [code, count] : seen)
            EXPECT_EQ(count, chart == RARayon && code == "2400" ? 2 : 1) << chart << " " << code;
    }
    // Counts a chart's rows by the length of their code, as length to number of rows. The counts
    // must add up to the chart: for IsafilRayon 3 + 74 + 211 = 288. Comparing whole maps also
    // catches a length that is not listed.
    auto lengths = [](OldManufacturers chart) {
        std::map<size_t, int> out;
        for (const SThreadDbRGB& row : Rows(chart))
            ++out[row.code.size()];
        return out;
    };
    EXPECT_EQ(lengths(IsafilRayon), (std::map<size_t, int>{{2, 3}, {3, 74}, {4, 211}}));
    EXPECT_EQ(lengths(SulkyRayon), (std::map<size_t, int>{{3, 20}, {4, 252}}));
    EXPECT_EQ(lengths(AlcazarRayon), (std::map<size_t, int>{{3, 117}}));
    EXPECT_EQ(lengths(IsacordPoly), (std::map<size_t, int>{{4, 210}}));
    EXPECT_EQ(lengths(StickmaPoly), (std::map<size_t, int>{{5, 127}}));
    // Short Isafil codes: rows 1-32 and 45 rows from row 217 on.
    std::vector<size_t> shortRows;
    for (size_t i = 0; i < IsafilRayonColours.size(); ++i)
        if (IsafilRayonColours[i].code.size() < 4)
            shortRows.push_back(i + 1);
    // Rows 1 to 32 are filled in by iota and the later ones appended in rising order, which is how
    // shortRows was collected. The 32 + 45 = 77 rows agree with the 3 two-digit and 74 three-digit
    // codes counted above.
    std::vector<size_t> expected(32);
    std::iota(expected.begin(), expected.end(), size_t{1});
    for (size_t r : {217, 218, 219, 220, 221, 222, 224, 225, 228, 229, 235, 236, 237, 238, 239, 240, 241, 242, 243,
                     247, 248, 253, 254, 256, 257, 258, 265, 266, 267, 268, 269, 271, 272, 273, 275, 276, 277, 278,
                     279, 281, 282, 283, 284, 285, 288})
        expected.push_back(r);
    EXPECT_EQ(shortRows, expected);
    // A three-digit code must not start with zero, and any other code must start with 1. A code
    // that lost its first digit or was padded with a zero is caught here.
    for (const SThreadDbRGB& row : SulkyRayonColours)
        EXPECT_TRUE(row.code.size() == 3 ? row.code[0] != '0' : row.code[0] == '1') << row.code;
    // Four-digit ranges, with the cards' stated exceptions.
    struct Range {
        // The limits are inclusive, and outside lists the row numbers, from 1, whose codes are
        // allowed to lie beyond them. In RAPoly rows 7, 109 and 124 hold "7712", "7711" and
        // "7710", above the upper limit of 5824.
        OldManufacturers chart;
        int low, high;
        std::set<size_t> outside;
    } const ranges[] = {
        {MadeiraPoly, 1610, 1999, {}},
        {MadeiraRayon, 1000, 1397, {}},
        {RAPoly, 5501, 5824, {7, 109, 124}},
        {RARayon, 2201, 2602, {}},
    };
    for (const Range& range : ranges) {
        const std::vector<SThreadDbRGB>& rows = Rows(range.chart);
        std::set<size_t> outside;
        // The rows outside the range are collected and compared as a set. So the test fails when a
        // new row strays, and also when one of the listed exceptions no longer does.
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].code.size(), 4u) << range.chart << " row " << i + 1;
            const int value = std::stoi(rows[i].code);
            if (value < range.low || value > range.high)
                outside.insert(i + 1);
        }
        EXPECT_EQ(outside, range.outside) << range.chart;
    }
    // These rows hold the end values of their ranges, which shows that the limits above are
    // reached and not merely wide enough. The indices count from 0, so 298 is row 299.
    EXPECT_EQ(RARayonColours[298].code, "2201");
    EXPECT_EQ(RARayonColours[343].code, "2602");
    EXPECT_EQ(MadeiraPolyColours[180].code, "1610");
    EXPECT_EQ(MadeiraRayonColours[274].code, "1000");
}

// Finds the rows of each chart that share a colour and checks what that means for the lookup: the
// earlier row of a pair hides the later one, so the later one is not returned for any colour
// tried.
TEST(ThreadCharts, OnlyTheStatedRowsShareAColour)
{
    using Pairs = std::set<std::pair<size_t, size_t>>;
    // Pairs of row numbers from 1, the earlier row first. In MadeiraRayon, for example, rows 5 and
    // 10 both have the colour (255, 226, 50).
    const std::map<unsigned, Pairs> stated = {
        {MadeiraRayon, {{5, 10}}},
        {SulkyRayon, {{15, 269}}},
        {IsafilRayon, {{6, 13}, {7, 23}, {26, 31}}},
        {RARayon, {{5, 22}, {60, 68}, {63, 67}, {90, 198}, {139, 369}, {172, 173}, {261, 274}, {268, 273}, {297, 317}}},
        {RAPoly, {{13, 18}, {51, 53}, {158, 173}}},
        {StickmaPoly, {}},
        {MadeiraPoly, {}},
        {IsacordPoly, {{10, 26}, {14, 24}}},
        {AlcazarRayon, {}},
    };
    for (const auto& [chart, pairs] : stated) {
        const std::vector<SThreadDbRGB>& rows = Rows(static_cast<OldManufacturers>(chart));
        Pairs found;
        // Starting j after i lists each pair once and with the smaller number first, the form used
        // in the stated sets. Three rows of one colour would appear as three pairs.
        for (size_t i = 0; i < rows.size(); ++i)
            for (size_t j = i + 1; j < rows.size(); ++j)
                if (rows[i].r == rows[j].r && rows[i].g == rows[j].g && rows[i].b == rows[j].b)
                    found.insert({i + 1, j + 1});
        EXPECT_EQ(found, pairs) << chart;
        // The later row of a pair is never an answer: its twin is found first.
        std::mt19937 random(chart);
        std::uniform_int_distribution<int> byte(0, 255);
        // The second row of each pair, turned into an index from 0, since that is what
        // FindNearestChartRow returns.
        std::set<int> later;
        for (const auto& p : pairs)
            later.insert(static_cast<int>(p.second) - 1);
        for (int n = 0; n < 3000; ++n) {
            const int found = FindNearestChartRow(rows, Pack(byte(random), byte(random), byte(random)));
            EXPECT_EQ(later.count(found), 0u) << chart;
        }
        // Random colours seldom land next to a pair, so each one is also tried with its blue moved
        // by one. That puts both twins at the same small distance and makes the tie rule decide.
        for (const auto& p : pairs) {
            const SThreadDbRGB& row = rows[p.first - 1];
            for (int d : {-1, 1}) {
                // The clamp keeps blue within its byte. For (255, 199, 0) the step of -1 comes
                // back to 0, so the exact match is tested in place of a near one.
                const int b = std::clamp(row.b + d, 0, 255);
                EXPECT_EQ(later.count(FindNearestChartRow(rows, Pack(row.r, row.g, b))), 0u) << chart;
            }
        }
    }
    // No pure white in Sulky Rayon; Stickma's only one is "61001"; no pure black in Robison-Anton Poly.
    for (const SThreadDbRGB& row : SulkyRayonColours)
        EXPECT_FALSE(row.r == 255 && row.g == 255 && row.b == 255) << row.code;
    // Comparing the two conditions works in both directions: row "61001" has to be white, and no
    // other row may be.
    for (const SThreadDbRGB& row : StickmaPolyColours)
        EXPECT_EQ(row.r == 255 && row.g == 255 && row.b == 255, row.code == "61001") << row.code;
    for (const SThreadDbRGB& row : RAPolyColours) {
        EXPECT_FALSE(row.r == 0 && row.g == 0 && row.b == 0) << row.code;
        EXPECT_EQ(row.r == 255 && row.g == 255 && row.b == 255, row.code == "5597") << row.code;
    }
}

// Builds the full list of expected names and holds every chart against it. Giving a name to
// another chart row therefore also needs an entry in kTellingRows or one of the additions below.
TEST(ThreadCharts, NamesAreTheCardsOrEmpty)
{
    // Every name in the charts is a telling row's, or a Stickma/Sulky partner's.
    std::map<std::pair<unsigned, size_t>, std::string> told;
    // The key is the chart together with the row from 1, because neither the code nor the name
    // identifies a row: "2400" and "Topaz" both occur twice in RARayon.
    for (const TellingRow& t : kTellingRows)
        told[{t.chart, t.row}] = t.name;
    // Gives the number, from 1, of the first row with the code. For a code that is not in the
    // chart it gives size() + 1, a row that does not exist.
    auto rowOf = [](const std::vector<SThreadDbRGB>& rows, const char* code) {
        return static_cast<size_t>(std::find_if(rows.begin(), rows.end(),
                                                [&](const SThreadDbRGB& row) { return row.code == code; }) -
                                   rows.begin()) +
               1;
    };
    // These two Sulky rows have no telling row of their own, so the names of their Stickma
    // partners are entered by code.
    told[{SulkyRayon, rowOf(SulkyRayonColours, "1187")}] = "Mimosa Yellow"; // partner of "61187"
    told[{SulkyRayon, rowOf(SulkyRayonColours, "1071")}] = "Off White";     // partner of "61071"
    // The names that two rows of one chart share. In MadeiraRayon, for example, "Peat" stands in
    // rows 113 and 254, so a name alone cannot pick out a thread.
    const std::map<unsigned, std::set<std::string>> repeated = {
        {AlcazarRayon, {"Lemon", "Purple"}}, {IsafilRayon, {"Nectar", "Peach"}},
        {MadeiraRayon, {"Peat"}},            {RARayon, {"Topaz"}},
    };
    for (unsigned chart = 0; chart < 9; ++chart) {
        const std::vector<SThreadDbRGB>& rows = Rows(static_cast<OldManufacturers>(chart));
        std::map<std::string, int> count;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto it = told.find({chart, i + 1});
            // A row that is not in the list must have an empty name. A name missing from the chart
            // and a name missing from the list both fail here.
            EXPECT_EQ(rows[i].name, it == told.end() ? std::string() : it->second) << chart << " row " << i + 1;
            // Empty names are left out of the count, since many rows have one and they would look
            // like one name repeated.
            if (!rows[i].name.empty())
                ++count[rows[i].name];
        }
        const auto rep = repeated.find(chart);
        // Each name must occur exactly once, or exactly twice where repeated lists it; a third use
        // would fail too.
        for (const auto& [name, n] : count)
            EXPECT_EQ(n, rep != repeated.end() && rep->second.count(name) ? 2 : 1) << chart << " " << name;
    }
}

// Pins the extremes that decide how very dark, white and grey colours come out. Brightness uses
// the weights of the lookup, so "darkest" here means the same as in its distance.
TEST(ThreadCharts, DarkestWhiteAndGreyRowsAreTheStatedOnes)
{
    auto brightness = [](const SThreadDbRGB& row) { return 0.349 * row.r + 0.537 * row.g + 0.114 * row.b; };
    auto darkest = [&](const std::vector<SThreadDbRGB>& rows) {
        auto darker = [&](const SThreadDbRGB& a, const SThreadDbRGB& b) { return brightness(a) < brightness(b); };
        // min_element gives the first of equally dark rows. The code is returned by value, so it
        // does not depend on the vector or on the iterator.
        return std::min_element(rows.begin(), rows.end(), darker)->code;
    };
    EXPECT_EQ(darkest(AlcazarRayonColours), "624"); // "Conifer"
    // The darkest row is not the one named "Black": (0, 5, 21) has a brightness of 5.08, while
    // "0020" with (23, 28, 21) reaches 25.46.
    EXPECT_EQ(darkest(IsacordPolyColours), "3344"); // "Midnight"
    for (const SThreadDbRGB& row : AlcazarRayonColours) {
        // The gap between a row's largest and smallest part tells how far it is from grey.
        // "Silver" with (205, 207, 197) has a gap of 10; each other row of this chart must have 16
        // or more.
        const int spread = std::max({row.r, row.g, row.b}) - std::min({row.r, row.g, row.b});
        EXPECT_EQ(spread < 16, row.code == "487") << row.code; // "Silver" is the card's only grey
        EXPECT_FALSE(std::min({row.r, row.g, row.b}) >= 240) << row.code; // and it has no white
    }
}

// Each Stickma code is a Sulky Rayon code with a 6 in front, so "61187" belongs to "1187". The
// test finds the partner of each row and counts how many agree in name and in colour.
TEST(ThreadCharts, StickmaRowsPairWithSulkyRows)
{
    int sameName = 0, sameColour = 0;
    for (const SThreadDbRGB& s : StickmaPolyColours) {
        ASSERT_EQ(s.code.substr(0, 2), "61");
        const auto partner = std::find_if(SulkyRayonColours.begin(), SulkyRayonColours.end(),
                                          [&](const SThreadDbRGB& row) { return "6" + row.code == s.code; });
        // Stops the test if there is no partner, because the iterator is read right after.
        ASSERT_NE(partner, SulkyRayonColours.end()) << s.code;
        // Two empty names count as equal. The one row that may differ is "61517", whose stored
        // spelling has an extra "e" and is checked as it stands, so correcting it in the chart
        // fails this test.
        if (partner->name == s.name)
            ++sameName;
        else {
            EXPECT_EQ(s.code, "61517");
            EXPECT_EQ(s.name, "Coachman Greeen");
            EXPECT_EQ(partner->name, "Coachman Green");
        }
        if (partner->r == s.r && partner->g == s.g && partner->b == s.b)
            ++sameColour;
    }
    // 126 equal names and the one exception make up the 127 Stickma rows. Only 17 pairs share a
    // colour, so the two charts can give different answers although their names match.
    EXPECT_EQ(sameName, 126);
    EXPECT_EQ(sameColour, 17);
}

// Runs stated colours through both lookup functions and compares the answers with the independent
// distances. The cases cover exact matches, twins where the earlier row must win, and near misses
// whose distances are stated to a number of decimals.
TEST(ThreadCharts, StatedLookupsAndDistances)
{
    struct Ranked {
        // One stated row and its distance. A negative distance marks an exact match, for which the
        // distance is checked to be zero and the rank is not looked at.
        size_t row; // from 1
        double distance; // < 0: an exact match
    };
    struct Case {
        OldManufacturers chart;
        int r, g, b;
        // The order matters: entry k must hold rank k of the chart. One number of decimals serves
        // all the distances of a case, so they are stated equally finely.
        std::vector<Ranked> nearest; // the answer first, then the next nearest as stated
        int decimals;
    } const cases[] = {
        {IsacordPoly, 255, 255, 255, {{1, -1}}, 0},
        {IsacordPoly, 255, 199, 0, {{10, -1}}, 0},
        {IsacordPoly, 255, 160, 0, {{14, -1}}, 0},
        {AlcazarRayon, 255, 255, 0, {{4, -1}}, 0},
        {SulkyRayon, 40, 36, 25, {{15, -1}}, 0},
        {StickmaPoly, 255, 222, 0, {{1, -1}}, 0},
        {StickmaPoly, 255, 255, 255, {{125, -1}}, 0},
        {IsafilRayon, 255, 209, 0, {{6, -1}}, 0},
        {IsafilRayon, 255, 199, 0, {{7, -1}}, 0},
        {IsafilRayon, 255, 171, 36, {{26, -1}}, 0},
        {IsafilRayon, 252, 253, 255, {{271, -1}}, 0},
        {IsafilRayon, 250, 253, 255, {{272, -1}}, 0},
        {IsafilRayon, 14, 21, 28, {{288, -1}}, 0},
        {MadeiraPoly, 255, 237, 0, {{1, -1}}, 0},
        {MadeiraPoly, 238, 235, 223, {{200, -1}}, 0},
        {MadeiraPoly, 128, 128, 128, {{195, 36.3}}, 1},
        {MadeiraPoly, 0, 0, 0, {{157, 24.1}}, 1},
        {MadeiraPoly, 255, 255, 255, {{198, 33.40}, {197, 33.50}}, 2},
        {MadeiraRayon, 255, 226, 50, {{5, -1}}, 0},
        {MadeiraRayon, 255, 255, 255, {{285, -1}}, 0},
        {MadeiraRayon, 0, 0, 0, {{275, 6.77}}, 2},
        {MadeiraRayon, 255, 0, 255, {{187, 135.7}}, 1},
        {RAPoly, 138, 0, 91, {{13, -1}}, 0},
        {RAPoly, 0, 13, 38, {{51, -1}}, 0},
        {RAPoly, 255, 199, 0, {{158, -1}}, 0},
        {RAPoly, 0, 13, 39, {{51, 1.057}}, 3},
        {RAPoly, 255, 255, 255, {{229, -1}}, 0},
        {RAPoly, 0, 0, 0, {{52, 24.13}}, 2},
        {RARayon, 187, 135, 0, {{297, -1}}, 0},
        {RARayon, 255, 173, 195, {{5, -1}}, 0},
        {RARayon, 43, 40, 37, {{139, -1}}, 0},
        {RARayon, 0, 48, 63, {{172, -1}}, 0},
        {RARayon, 255, 173, 196, {{5, 1.057}, {22, 1.057}}, 3},
        {RARayon, 0, 67, 177, {{99, -1}}, 0},
        {RARayon, 0, 0, 0, {{114, 24.1}}, 1},
        {RARayon, 255, 255, 255, {{374, 3.6}, {373, 8.8}, {372, 9.6}}, 1},
    };
    for (const Case& c : cases) {
        const std::vector<SThreadDbRGB>& rows = Rows(c.chart);
        const SThreadDbRGB& want = rows[c.nearest[0].row - 1];
        const Qh4::CEmbThread t = GetNearestOldColour(Pack(c.r, c.g, c.b), c.chart);
        const std::string where = std::to_string(c.chart) + " (" + std::to_string(c.r) + ", " + std::to_string(c.g) +
                                  ", " + std::to_string(c.b) + ")";
        // Checked apart from the thread below: rows can share a code and a name, as 297 and 317 in
        // RARayon do, and only the index shows which of them answered.
        EXPECT_EQ(FindNearestChartRow(rows, Pack(c.r, c.g, c.b)), static_cast<int>(c.nearest[0].row - 1)) << where;
        EXPECT_EQ(t.serialNumber, want.code) << where;
        EXPECT_EQ(t.nickName, want.name) << where;
        ASSERT_EQ(t.colours.size(), 1u);
        EXPECT_EQ(t.colours[0].rgb, Pack(want.r, want.g, want.b)) << where; // the row's colour, not the one asked
        EXPECT_EQ(t.blend, 0);
        // Ranks all rows with Distance, so the stated runners-up can be checked too. MadeiraPoly
        // shows why this helps: for white, row 198 scores 33.40 and row 197 scores 33.50, close
        // enough for a small change of the weights to swap them.
        const std::vector<size_t> ranked = RankedRows(rows, c.r, c.g, c.b);
        for (size_t k = 0; k < c.nearest.size(); ++k) {
            const Ranked& n = c.nearest[k];
            if (n.distance < 0) {
                // Comparing with exactly 0.0 works, because equal colours make each difference
                // zero and nothing is rounded.
                EXPECT_EQ(Distance(c.r, c.g, c.b, rows[n.row - 1]), 0.0) << where;
                continue;
            }
            EXPECT_EQ(ranked[k], n.row - 1) << where << " rank " << k + 1;
            // For black in RAPoly, row 52 is (0, 5, 21). Its RGB distance is sqrt(466) = 21.59 and
            // half its brightness is 2.54, together 24.13 as stated.
            EXPECT_TRUE(RoundsTo(Distance(c.r, c.g, c.b, rows[n.row - 1]), n.distance, c.decimals))
                << where << " row " << n.row << " at " << Distance(c.r, c.g, c.b, rows[n.row - 1]);
        }
    }
    // Mid grey in the default chart: "Banner Gray" at 8.4, the next row about 23.3 away.
    const std::vector<size_t> grey = RankedRows(RARayonColours, 128, 128, 128);
    // Index 357 is row 358 with (122, 129, 133). Its RGB distance from mid grey is sqrt(62) = 7.87
    // and the brightness term adds 0.49, which rounds to 8.4.
    EXPECT_EQ(grey[0], 357u);
    EXPECT_TRUE(RoundsTo(Distance(128, 128, 128, RARayonColours[grey[0]]), 8.4, 1));
    EXPECT_TRUE(RoundsTo(Distance(128, 128, 128, RARayonColours[grey[1]]), 23.3, 1));
    // The darker "Black" rows lie farther from black than the navy rows that win.
    EXPECT_TRUE(RoundsTo(Distance(0, 0, 0, RAPolyColours[227]), 47.37, 2));
    // This row is (14, 21, 28): 37.70 from black in RGB, plus half its brightness of 19.36, makes
    // 47.37. The navy (0, 5, 21) needs only about half of that, so asking for black gives a navy
    // thread on both charts.
    EXPECT_TRUE(RoundsTo(Distance(0, 0, 0, RARayonColours[370]), 47.4, 1));
    // The default chart's "Soldier Blue" is the suite's default thread.
    const Qh4::CEmbThread blue = GetNearestOldColour(0x00B14300, RARayon);
    // Made without the charts and compared field by field, so a change to row 99 of RARayon or to
    // MakeSoldierBlue alone breaks the match. The colour 0x00B14300 reads as (0, 67, 177).
    const Qh4::CEmbThread standard = Qh4::MakeSoldierBlue();
    EXPECT_EQ(blue.serialNumber, standard.serialNumber);
    EXPECT_EQ(blue.nickName, standard.nickName);
    EXPECT_EQ(blue.manufacturerName, standard.manufacturerName);
    EXPECT_EQ(blue.colours, standard.colours);
}

// Uses packed values written out in full rather than Pack, so the byte order itself is tested,
// together with the top byte and chart numbers beyond the enum.
TEST(ThreadCharts, LookupIgnoresTheTopByteAndFallsBackToChartOne)
{
    // 0x0000FFFF is red 255, green 255 and blue 0, which is yellow. With the bytes read the other
    // way round it would be cyan and find another thread.
    const Qh4::CEmbThread yellow = GetNearestOldColour(0x0000FFFF, AlcazarRayon);
    EXPECT_EQ(yellow.serialNumber, "761");
    EXPECT_EQ(yellow.nickName, "Bright Yellow");
    EXPECT_EQ(yellow.manufacturerName, "Coats-Alcazar Rayon 40");
    EXPECT_EQ(yellow.materialType, Qh4::MaterialType::Rayon);
    // The same colour with the top byte set to 0xFF. If that byte were not masked away, it would
    // end up in blue and the exact match would be lost.
    EXPECT_EQ(GetNearestOldColour(0xFF00FFFF, AlcazarRayon).serialNumber, "761");
    const Qh4::CEmbThread white = GetNearestOldColour(0x00FFFFFF, IsacordPoly);
    EXPECT_EQ(white.serialNumber, "0015");
    EXPECT_EQ(white.nickName, "White ");
    EXPECT_EQ(white.manufacturerName, "Icord Poly 40");
    EXPECT_EQ(white.materialType, Qh4::MaterialType::Poly);
    EXPECT_EQ(white.threadWeight, 40);
    // The enum has unsigned as its fixed underlying type, so these casts are well defined and the
    // large values reach GetThreadTableEntry unchanged.
    for (unsigned chart : {9u, 42u, 0xFFFFFFFFu}) {
        // The first colour, (40, 36, 25), is an exact Sulky row; mid grey and magenta have to go
        // through the distance search on that chart or match a row there. The answers must equal
        // those for SulkyRayon asked directly.
        for (std::uint32_t colour : {0x00192428u, 0x00808080u, 0x00FF00FFu}) {
            const Qh4::CEmbThread t = GetNearestOldColour(colour, static_cast<OldManufacturers>(chart));
            const Qh4::CEmbThread one = GetNearestOldColour(colour, SulkyRayon);
            EXPECT_EQ(t.manufacturerName, "Sulky Rayon 40");
            EXPECT_EQ(t.serialNumber, one.serialNumber);
            EXPECT_EQ(t.colours, one.colours);
        }
    }
    EXPECT_EQ(GetNearestOldColour(0x00192428, SulkyRayon).serialNumber, "1210"); // never its twin "1131"
}

// Tests the limits of the search on tiny charts made for the purpose: the weight of the brightness
// term, the start value of 255, the rule for ties and the priority of an exact row. The built-in
// charts cannot show the -1 result, as each of their rows sets has an answer for every colour.
TEST(ThreadCharts, NearestPassStartsAt255AndKeepsTheEarlierRow)
{
    // Both 30 away in RGB; the brightness term makes the second nearer (35.235 against 31.71).
    const std::vector<SThreadDbRGB> two = {{"1", 130, 100, 100, "a"}, {"2", 100, 100, 130, "b"}};
    // 30 units of red add 0.5 * 0.349 * 30 = 5.235, and 30 units of blue add only 0.5 * 0.114 * 30
    // = 1.71. By RGB distance alone the rows would tie and the first would win.
    EXPECT_NEAR(Distance(100, 100, 100, two[0]), 35.235, 5e-4);
    EXPECT_NEAR(Distance(100, 100, 100, two[1]), 31.71, 5e-3);
    EXPECT_EQ(FindNearestChartRow(two, Pack(100, 100, 100)), 1);
    // Both 255 or more away: no row is chosen, although the second is nearer.
    const std::vector<SThreadDbRGB> dark = {{"1", 0, 0, 0, "a"}, {"2", 0, 0, 10, "b"}};
    // White to black is 255 * sqrt(3) = 441.67 in RGB, and half the brightness of 255 adds 127.5.
    EXPECT_NEAR(Distance(255, 255, 255, dark[0]), 569.17, 5e-3);
    EXPECT_NEAR(Distance(255, 255, 255, dark[1]), 562.91, 5e-3);
    EXPECT_EQ(FindNearestChartRow(dark, Pack(255, 255, 255)), -1);
    // Equal distances keep the earlier row; an exact row wins wherever it stands.
    const std::vector<SThreadDbRGB> tie = {{"1", 10, 0, 0, "a"}, {"2", 10, 0, 0, "b"}, {"3", 0, 0, 0, "c"}};
    // Both "1" and "2" are 1 + 0.5 * 0.349 = 1.1745 away. The second does not beat the first,
    // because only a smaller distance replaces the best one.
    EXPECT_EQ(FindNearestChartRow(tie, Pack(11, 0, 0)), 0);
    // Row "3" matches exactly and is found although it stands last.
    EXPECT_EQ(FindNearestChartRow(tie, Pack(0, 0, 0)), 2);
}

// Finds the colour that lies farthest from any row of each chart. If even that one is nearer than
// 255, every colour of the cube has an answer, which trying random colours could not prove.
TEST(ThreadCharts, EveryColourFindsARowAndTheFarthestAreTheStatedOnes)
{
    struct Case {
        OldManufacturers chart;
        int r, g, b;       // stated farthest colour; r < 0 when none is stated
        // The tolerance counts for each channel by itself. MadeiraPoly allows 0, so there the
        // found colour has to be exactly (0, 255, 97).
        int within;        // how near the found colour must be to it, per channel
        double distance;
        int decimals;
        int nearestRow;    // from 1; 0 when not stated
    } const cases[] = {
        {MadeiraPoly, 0, 255, 97, 0, 158.5, 1, 0},
        {IsafilRayon, 255, 2, 255, 3, 141, 0, 0},
        {RAPoly, 203, 0, 255, 3, 152, 0, 0},
        {RARayon, 255, 5, 255, 3, 135, 0, 166},
        {MadeiraRayon, -1, 0, 0, 0, 0, 0, 0},
        {SulkyRayon, -1, 0, 0, 0, 0, 0, 0},
        {StickmaPoly, -1, 0, 0, 0, 0, 0, 0},
        {IsacordPoly, -1, 0, 0, 0, 0, 0, 0},
        {AlcazarRayon, -1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<SThreadDbRGB>& rows = Rows(c.chart);
        // The search is exact over all 256 * 256 * 256 colours, yet looks at few of them one by
        // one, because boxes with a low bound are never split.
        const Farthest far = FarthestColour(rows);
        EXPECT_LT(far.distance, 255.0) << c.chart; // the fallback to the first row never applies
        EXPECT_EQ(FindNearestChartRow(rows, Pack(far.r, far.g, far.b)) >= 0, true) << c.chart;
        // For charts without a stated colour only the limit of 255 and the existence of an answer
        // are checked; their zeros are fillers and must not be compared.
        if (c.r < 0)
            continue;
        EXPECT_LE(std::abs(far.r - c.r), c.within) << c.chart;
        EXPECT_LE(std::abs(far.g - c.g), c.within) << c.chart;
        EXPECT_LE(std::abs(far.b - c.b), c.within) << c.chart;
        // The distance is held to its stated decimals: with 0 decimals, 135 accepts 134.5 to
        // 135.5. From (255, 5, 255) to row 166 of RARayon, which is (212, 0, 143), it is 120.07 +
        // 15.23 = 135.30.
        EXPECT_TRUE(RoundsTo(far.distance, c.distance, c.decimals)) << c.chart << " " << far.distance;
        if (c.nearestRow > 0) {
            EXPECT_EQ(FindNearestChartRow(rows, Pack(far.r, far.g, far.b)), c.nearestRow - 1);
        }
    }
    // Pure magenta in Madeira Rayon: "Dark Orchid", about 135.7 away.
    EXPECT_EQ(FindNearestChartRow(MadeiraRayonColours, Pack(255, 0, 255)), 186);
}

// Compares the lookup with a plain search that measures every row. The lookup skips rows whose RGB
// distance alone exceeds the best so far, and this test shows that skipping them does not change
// an answer.
TEST(ThreadCharts, NearestRowIsTheFirstOfLeastDistanceOnEveryChart)
{
    // A fixed seed gives the same colours on each run. The low byte of the generator is used
    // directly, without a distribution, because the standard fixes the generator's output but
    // leaves a distribution's method to the library.
    std::mt19937 random(7);
    for (unsigned chart = 0; chart < ThreadTables.size(); ++chart) {
        const std::vector<SThreadDbRGB>& rows = std::get<0>(ThreadTables[chart]);
        for (int n = 0; n < 3000; ++n) {
            const int r = int(random() & 0xFF), g = int(random() & 0xFF), b = int(random() & 0xFF);
            int expected = -1;
            double best = 255.0;
            // The loop condition on expected ends the search at the first exact row, which makes
            // the earlier of two twins the expected answer.
            for (size_t i = 0; i < rows.size() && expected < 0; ++i)
                if (rows[i].r == r && rows[i].g == g && rows[i].b == b)
                    expected = int(i);
            if (expected < 0) {
                // Follows the lookup's rules: start at 255, accept only a smaller distance and go
                // in card order. Changing one of these in FindNearestChartRow means changing it
                // here too.
                for (size_t i = 0; i < rows.size(); ++i) {
                    const double d = Distance(r, g, b, rows[i]);
                    if (d < best) {
                        best = d;
                        expected = int(i);
                    }
                }
            }
            // Stops at the first mismatch and prints the chart and the colour, which is enough to
            // repeat the case by hand.
            ASSERT_EQ(FindNearestChartRow(rows, Pack(r, g, b)), expected) << chart << " " << r << "," << g << "," << b;
        }
    }
}
