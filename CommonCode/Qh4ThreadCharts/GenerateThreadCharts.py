#!/usr/bin/env python3
"""Writes the nine built-in thread charts, Thread_<Line>.cpp, beside this script.

What is the card's own and what is made here:
- Codes, their order and the row counts are the cards' own, as are the colours and
  names of the rows listed under "stated" in CHARTS below. A name is also the
  card's where the pairing of the Stickma card gives it ("6" + a Sulky code carries
  that Sulky row's name, except "61517").
- Every other row keeps its code, gets an empty name (the code alone names it) and a
  colour made by the rule below; those rows are marked "// generated colour".

Colour rule, per chart, deterministic (no clock, no hash seed):
1. Fixed rows first: the stated rows; for a chart with a stated farthest colour P
   at distance D, "rim" rows: for each of the 26 directions of a 3x3x3 grid whose
   ray from P stays inside the cube, the first integer colour along the ray (in
   steps of 0.1, the lowest of the 27 colours around each step) whose distance from
   P lies in [D, D + 0.04]. For the Robison-Anton Rayon card D lies 0.005 beyond
   row 166, which stays the nearest row, and one more row is pinned at 23.28-23.32
   from mid grey, the card's stated second-nearest distance.
2. Then farthest-point filling: candidates are a lattice of 24 levels per channel
   (round(i * 255 / 23)) moved by -4..+4 per channel with a 32-bit LCG (seed 20,
   state * 1664525 + 1013904223, bits 16-31 modulo 9); again and again the
   candidate farthest from every row so far (ties to the earlier candidate) becomes
   a row, until the chart is full. A candidate is skipped when it equals a row's
   colour, lies within a stated lookup's distance + 0.05 of that lookup's colour
   (so every stated nearest row stays nearest), lies within D + 0.09 of P, or
   breaks a rule of its card: the Alcazar card has nothing darker than "Conifer"
   (brightness L more than 1 above it), no grey but "Silver" (channels at least 24
   apart) and no white (not all channels 235 or more); the Isacord card nothing
   darker than "Midnight"; the Sulky card no pure white.
3. The made colours take the open rows in card order: colours whose channels lie
   16 or more apart by hue from yellow down through orange, red, purple, blue and
   cyan to green, then the greys from light to dark.
4. Stickma and Sulky: 17 Stickma rows whose Sulky partner has no stated colour give
   that partner their colour, the rows with a stated colour first, then in card
   order, so exactly 17 pairs share a colour; all other Sulky colours avoid every
   Stickma colour.

Distance: 0.5 |L1 - L2| + Euclidean RGB distance, L = 0.349 R + 0.537 G + 0.114 B,
in double precision and in the lookup's own order of operations.

Checks before anything is written (the script stops on the first failure): counts,
codes and order, the stated rows, code and colour uniqueness with only the stated
pairs, every stated lookup result and distance, and for charts with a stated
farthest colour an exhaustive branch-and-bound search over all 16,777,216 colours
that finds that colour and distance as the maximum.

Run: python3 GenerateThreadCharts.py   (rewrites the nine Thread_*.cpp files)
"""
import heapq
import math
import os
import sys

import numpy as np

# ---------------------------------------------------------------------------------
# The cards: codes in card order, then the telling rows (row from 1, code, red,
# green, blue, name), the rows that share a colour, and the stated lookups.
# ---------------------------------------------------------------------------------
CODES_MadeiraRayon = """
1022 1023 1180 1083 1224 1359 1135 1223 1064 1124 1125 1069 1159 1067 1068 1171 1172 1137 1024
1025 1225 1066 1026 1270 1065 1070 1155 1278 1055 1053 1017 1013 1152 1018 1019 1016 1317 1107
1378 1146 1221 1179 1174 1116 1014 1108 1154 1147 1181 1384 1385 1173 1226 1178 1254 1020 1078
1021 1315 1307 1037 1039 1121 1117 1354 1184 1081 1281 1381 1188 1032 1122 1334 1033 1311 1030
1143 1330 1335 1166 1366 1312 1242 1343 1044 1243 1132 1176 1297 1093 1045 1299 1380 1298 1279
1304 1390 1397 1301 1247 1370 1149 1358 1141 1382 1386 1236 1252 1227 1392 1303 1396 1393 1357
1156 1306 1105 1305 1113 1374 1238 1035 1362 1365 1363 1375 1162 1160 1395 1391 1394 1100 1099
1104 1150 1106 1340 1190 1191 1157 1192 1289 1089 1294 1153 1012 1360 1364 1175 1042 1076 1387
1233 1031 1319 1111 1235 1341 1119 1015 1115 1082 1127 1253 1126 1056 1338 1344 1057 1123 1061
1120 1148 1182 1321 1309 1187 1186 1234 1034 1109 1110 1383 1183 1389 1310 1080 1232 1388 1320
1112 1313 1322 1167 1074 1075 1028 1133 1029 1134 1092 1027 1177 1376 1296 1161 1096 1094 1095
1295 1091 1291 1290 1293 1292 1088 1246 1090 1185 1052 1371 1073 1097 1280 1046 1047 1245 1302
1251 1250 1051 1079 1103 1249 1101 1050 1369 1170 1049 1248 1169 1168 1048 1350 1140 1062 1063
1010 1011 1118 1041 1241 1259 1336 1059 1129 1130 1131 1329 1144 1138 1260 1128 1084 1058 1158
1145 1054 1142 1114 1038 1036 1043 1244 1000 1086 1085 1087 1040 1240 1239 1318 1060 1136 1001
1002 1003 1071
"""

CODES_Sulky = """
1001 1002 1071 1086 1218 1321 1270 1268 1229 1508 1211 1228 1156 1173 1210 1209 630 1212 1272
1271 1063 1331 1100 1047 1276 1510 1274 1049 1277 1279 1280 1101 1278 1051 1232 569 1079 1208
1046 525 538 1230 1104 1177 1322 1332 1176 1175 1174 1077 1275 1207 1287 1103 580 1286 1045 1288
640 571 1503 1517 1151 1204 1205 1305 1285 1162 1233 1171 1536 1513 1090 1206 1096 1251 1250
1095 1094 1252 1534 1253 1202 1030 1226 1242 1293 1042 1199 1197 1200 1076 526 1535 572 1143
1198 643 505 1283 1294 1044 1043 1182 1223 1074 1291 1203 1172 1222 1201 1249 1134 1289 1248
1145 1284 1292 1028 1029 1196 1235 1112 1301 1302 1165 1295 1298 1297 1193 1031 1080 1033 1300
1189 1214 1215 1183 1192 1255 1032 1194 1122 1299 1296 1254 1195 1068 1113 1120 1064 1015 1016
1020 1259 1019 1017 1258 619 1307 1119 1190 1309 1034 1311 1111 1121 1225 1115 1108 1224 1256
1109 1191 1511 1231 1533 1188 1257 1148 1154 1081 1237 1117 1304 1213 1325 1327 1236 1328 1011
1219 1040 1041 1166 1220 1329 1306 1240 1234 1005 1227 1022 1067 1061 1066 1135 1167 1070 1023
1187 1124 1185 502 1083 1333 1024 1137 1159 562 1313 523 1126 1056 521 1057 1058 1247 568 1158
1239 1021 621 1216 1217 1264 1054 1186 567 1025 1065 1238 1168 1078 1184 1246 1181 1317 1037
1147 561 1039 1263 1169 1035 1312 1082 1127 1055 1149 1128 1266 1170 1265 1130 1267 1129 1059
1131 1179 1085 1180
"""

CODES_Isafil = """
270 505 580 590 600 605 610 713 260 510 520 620 615 625 221 542 545 940 726 660 640 630 506 702
704 805 800 811 821 635 830 900 1100 1101 1099 1300 1060 1362 1113 1211 1320 1304 1305 1302 2180
1352 1351 1430 1421 1905 1313 1311 1324 1348 2165 1870 1630 1850 1849 1600 1701 1705 1703 1800
1902 1802 1805 1900 1913 2100 1914 2123 2170 2168 1860 1855 1840 1750 1921 1842 1912 1761 2053
2051 2360 1960 2152 2241 2332 2333 2250 2230 2220 2300 2555 2550 2524 2513 2520 2310 2505 2500
2502 2650 2640 2620 2600 2611 2810 2715 2645 3045 2830 3040 2820 2712 3213 3103 3262 3241 3340
3230 3200 3540 3110 2743 3661 3845 3430 3321 3420 3211 3301 3330 3102 3222 3133 3761 3631 3611
3543 3322 3353 3355 4071 3752 3840 3820 3810 3600 3961 3910 3901 4030 4105 4032 3851 3952 3743
3443 3344 4040 4121 4111 4100 3822 4232 4022 4133 4432 4440 4430 4420 4231 4421 4400 4500 4643
4644 4516 5040 5460 4250 4840 4620 4610 4513 5050 5020 5111 5000 5240 5230 5210 5431 5542 5255
5375 5470 5620 5515 5422 5425 5326 5611 5600 5650 6051 5840 5610 5531 5832 5833 5633 5933 5934
970 251 232 442 241 352 6133 345 465 6156 6071 453 454 6065 5765 5944 5766 5776 761 532 822 551
936 747 851 842 961 1140 1361 1041 932 933 1342 1355 1346 1376 670 870 1172 853 945 866 1061
1573 1055 1876 1366 1276 672 873 732 109 112 2578 15 10 150 3971 124 142 104 145 156 1972 141
108 152 111 107 2675 4175 20
"""

CODES_RARayon = """
2243 2223 2599 2237 2373 2374 2293 2591 2244 2246 2248 2228 2412 2375 2249 2252 2225 2587 2496
2376 2494 2495 2491 2497 2498 2499 2501 2502 2503 2259 2415 2260 2416 2261 2504 2500 2417 2262
2418 2281 2419 2378 2263 2420 2233 2219 2266 2267 2268 2421 2270 2505 2506 2277 2507 2508 2509
2377 2413 2253 2255 2256 2257 2294 2258 2414 2510 2511 2512 2513 2514 2515 2516 2517 2492 2518
2521 2239 2304 2275 2305 2306 2307 2441 2388 2519 2520 2442 2389 2222 2210 2438 2302 2523 2522
2524 2525 2526 2527 2528 2529 2530 2533 2531 2532 2534 2450 2439 2440 2303 2386 2535 2387 2215
2382 2598 2300 2283 2206 2269 2383 2433 2434 2435 2301 2245 2384 2220 2280 2436 2385 2437 2536
2540 2577 2537 2538 2539 2541 2271 2272 2423 2379 2276 2285 2286 2588 2424 2314 2422 2600 2425
2288 2426 2380 2490 2427 2428 2429 2254 2430 2381 2431 2287 2590 2291 2432 2292 2308 2443 2309
2589 2444 2310 2204 2445 2446 2311 2312 2390 2447 2391 2448 2449 2241 2282 2221 2278 2451 2392
2315 2594 2411 2316 2250 2317 2202 2318 2452 2393 2313 2238 2279 2211 2319 2320 2214 2453 2410
2240 2208 2454 2578 2579 2580 2284 2455 2597 2456 2321 2457 2322 2226 2230 2229 2458 2601 2459
2584 2595 2209 2323 2460 2542 2543 2544 2545 2546 2547 2548 2553 2549 2550 2552 2554 2551 2555
2557 2556 2558 2559 2560 2561 2562 2264 2461 2324 2234 2408 2394 2409 2213 2462 2325 2235 2326
2463 2395 2464 2465 2466 2242 2396 2327 2328 2467 2397 2236 2329 2468 2218 2469 2581 2330 2289
2295 2493 2398 2247 2216 2331 2212 2470 2332 2399 2596 2400 2471 2201 2333 2336 2299 2472 2480
2205 2334 2582 2335 2473 2232 2489 2273 2593 2474 2203 2475 2400 2401 2476 2224 2298 2477 2488
2227 2478 2251 2372 2337 2402 2338 2479 2231 2290 2481 2339 2563 2564 2566 2567 2569 2568 2570
2586 2602 2571 2572 2573 2575 2576 2403 2574 2340 2207 2274 2482 2483 2592 2585 2484 2404 2485
2405 2486 2406 2407 2217 2265 2341 2565 2487 2296 2297 2342 2343
"""

CODES_RAPoly = """
5543 5523 5544 5537 5546 5528 7712 5675 5549 5552 5525 5676 5591 5732 5592 5800 5559 5560 5561
5806 5717 5718 5581 5719 5678 5563 5533 5519 5811 5566 5567 5568 5570 5677 5553 5556 5594 5558
5539 5604 5575 5607 5741 5689 5801 5510 5738 5602 5750 5739 5740 5603 5824 5686 5687 5515 5682
5600 5583 5506 5569 5683 5733 5734 5601 5545 5684 5520 5580 5736 5685 5737 5572 5614 5722 5585
5586 5588 5728 5729 5554 5681 5803 5587 5608 5743 5609 5809 5810 5522 5610 5504 5745 5611 5612
5690 5746 5691 5748 5813 5749 5541 5521 5613 5578 5751 5692 5615 7711 5616 5550 5617 5502 5618
5752 5693 5538 5579 5511 5619 5620 5514 5812 7710 5540 5508 5584 5755 5756 5621 5757 5622 5526
5530 5529 5758 5509 5759 5623 5760 5805 5564 5761 5534 5708 5694 5709 5513 5762 5625 5626 5763
5695 5764 5765 5535 5766 5542 5696 5767 5536 5629 5505 5772 5634 5518 5769 5630 5589 5595 5698
5547 5516 5631 5512 5770 5632 5699 5633 5771 5501 5599 5773 5532 5789 5573 5774 5503 5700 5701
5636 5776 5524 5777 5598 5527 5778 5788 5551 5672 5637 5638 5779 5531 5702 5780 5815 5590 5781
5639 5703 5640 5507 5574 5782 5783 5784 5704 5785 5705 5802 5786 5707 5517 5565 5787 5641 5596
5597 5642 5643 5635
"""

CODES_Stickma = """
61187 61023 61124 61067 61135 61185 61159 61126 61258 61259 61020 61181 61147 61037 61039 61108
61034 61169 61035 61224 61511 61231 61533 61191 61109 61033 61195 61029 61074 61222 61145 61094
61045 61513 61230 61096 61208 61079 61174 61101 61051 61047 61510 61209 61177 61176 61103 61156
61211 61212 61005 61041 61508 61127 61082 61017 61180 61057 61058 61170 61129 61158 61236 61028
61172 61252 61196 61198 61200 61535 61044 61220 61171 61042 61113 61225 61064 61119 61154 61061
61149 61055 61019 61056 61070 61024 61137 61065 61025 61184 61078 61021 61190 61121 61193 61032
61080 61255 61192 61122 61194 61076 61112 61197 61043 61090 61206 61162 61517 61536 61503 61046
61128 61179 61189 61183 61130 61040 61219 61166 61203 61077 61218 61011 61001 61002 61071
"""

CODES_MadeiraPoly = """
1623 1924 1735 1971 1980 1683 1866 1771 1624 1725 1772 1670 1626 1959 1625 1792 1791 1773 1723
1870 1765 1755 1819 1779 1965 1987 1678 1637 1878 1816 1948 1994 1838 1747 1839 1981 1974 1784
1758 1781 1986 1835 1782 1919 1921 1721 1990 1787 1984 1833 1788 1789 1922 1630 1874 1843 1742
1944 1953 1675 1829 1842 1934 1992 1896 1827 1892 1846 1985 1849 1979 1703 1851 1651 1988 1900
1749 1770 1848 1769 1706 1862 1811 1841 1641 1739 1886 1660 1854 1744 1794 1757 1884 1682 1945
1753 1853 1658 1942 1999 1680 1911 1964 1764 1844 1762 1902 1790 1847 1694 1895 1695 1960 1775
1776 1967 1966 1917 1707 1915 1754 1855 1927 1622 1861 1955 1951 1882 1752 1817 1820 1952 1778
1621 1638 1973 1958 1815 1620 1993 1681 1710 1831 1631 1880 1832 1633 1830 1943 1733 1642 1767
1676 1722 1766 1743 1643 1932 1828 1893 1977 1797 1645 1890 1991 1652 1879 1704 1903 1989 1750
1970 1793 1657 1738 1941 1635 1983 1632 1760 1610 1690 1996 1705 1756 1796 1956 1795 1800 1957
1859 1931 1997 1640 1810 1860 1801 1802 1804 1803
"""

CODES_Isacord = """
0015 0010 0101 0670 0970 0270 0250 0520 0310 0311 0600 0221 0542 0811 0821 0940 0932 0933 0660
0640 0630 0713 0506 0702 0704 0800 1220 1102 1300 1114 1430 1311 1334 1342 1355 1346 1060 1362
1551 1532 1351 1352 1304 1305 1701 1600 1725 1703 1800 1900 1902 1911 1913 1912 2123 2171 2170
2166 1860 2160 1755 1761 1840 2220 2152 2051 2153 1921 2320 2300 1906 2241 2222 2333 2363 2155
2250 2650 2655 2560 2550 3040 3045 2640 2520 2521 2506 2500 2830 2711 2600 2810 2715 3650 3761
3840 3641 3331 3241 3211 3600 3611 3543 3210 3541 3102 3110 3536 3353 3355 3344 4071 3951 3962
4230 4111 4113 3910 3820 3810 3901 4101 4010 4032 3953 3323 3743 4133 3444 4250 5050 4240 4430
4220 4620 5115 5101 5100 4610 4421 4531 3842 4643 4644 4442 4033 4515 6051 5650 5220 5230 5822
5610 5531 5210 5633 5833 5933 5934 5422 5326 5944 6156 5866 5374 0870 0761 0532 0232 0546 0822
0832 0552 0352 0442 0453 6133 0345 0941 1055 0747 0465 1876 1366 1140 1760 1172 0934 0851 0842
0672 0124 0874 1061 0853 0873 0722 0152 0108 0111 0776 0945 0150 3971 0142 0131 2674 0112 4174
0020
"""

CODES_Alcazar = """
488 427 762 761 418 419 601 763 602 765 432 603 766 797 604 466 581 605 767 582 583 444 700 701
731 710 711 712 713 714 606 732 729 706 770 771 415 416 607 608 310 609 610 464 462 769 924 611
925 927 612 306 540 703 768 458 613 742 614 743 615 507 509 616 617 744 745 618 773 487 556 557
728 727 338 339 820 340 343 345 619 778 347 620 795 350 774 790 792 719 470 721 572 752 753 621
755 622 623 775 723 724 624 625 800 626 390 627 736 737 738 740 781 780 760 521 451
"""

GREY = (128, 128, 128)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)

# Lookup: (colour, rows nearest first, stated distances or None, decimals). The first
# row is the lookup's answer; a one-row lookup with no distance is an exact match.
CHARTS = [
    dict(
        index=0, line="MadeiraRayon", var="MadeiraRayonColours", codes=CODES_MadeiraRayon, count=288,
        stated=[
            (1, "1022", 255, 249, 137, "Lemonade"),
            (2, "1023", 255, 245, 68, "Daylily"),
            (5, "1224", 255, 226, 50, "Sun Yellow"),
            (10, "1124", 255, 226, 50, "Lemon"),
            (113, "1393", 43, 50, 20, "Peat"),
            (187, "1080", 213, 102, 213, "Dark Orchid"),
            (254, "1336", 64, 50, 51, "Peat"),
            (275, "1000", 2, 3, 4, "Emerald Black"),
            (285, "1001", 255, 255, 255, "Super White"),
            (287, "1003", 250, 245, 245, "Cr\u00e8me White"),
            (288, "1071", 250, 250, 235, "Ivory"),
        ],
        pairs=[(5, 10)],
        lookups=[
            ((255, 226, 50), [5], None, 0),
            (WHITE, [285], None, 0),
            (BLACK, [275], None, 0),
            ((255, 0, 255), [187], [135.7], 1),
        ],
    ),
    dict(
        index=1, line="SulkyRayon", var="SulkyRayonColours", codes=CODES_Sulky, count=272,
        stated=[
            (1, "1001", 254, 254, 254, "Bright White"),
            (15, "1210", 40, 36, 25, "Dk. Army Green"),
            (17, "630", 104, 137, 85, "Moss Green"),
            (62, "1517", 0, 84, 68, "Coachman Green"),
            (269, "1131", 40, 36, 25, "Cloister Brown"),
            (272, "1180", 141, 131, 122, "Med.Taupe"),
        ],
        pairs=[(15, 269)],
        lookups=[((40, 36, 25), [15], None, 0), ((254, 254, 254), [1], None, 0)],
        no_pure_white=True,
    ),
    dict(
        index=2, line="Isafil", var="IsafilRayonColours", codes=CODES_Isafil, count=288,
        stated=[
            (1, "270", 249, 246, 192, "Pale Yellow"),
            (2, "505", 255, 249, 137, "Lemon"),
            (3, "580", 255, 245, 68, "Canary"),
            (6, "605", 255, 209, 0, "Yellow"),
            (7, "610", 255, 199, 0, "Black Eyed Susie"),
            (10, "510", 241, 233, 174, "Nectar"),
            (13, "615", 255, 209, 0, "Sunflower"),
            (14, "625", 255, 222, 0, "Nectar"),
            (23, "506", 255, 199, 0, "Goldenrod"),
            (26, "805", 255, 171, 36, "Star Gold"),
            (31, "830", 255, 171, 36, "Pumpkin"),
            (32, "900", 255, 144, 0, "Golden Poppy"),
            (46, "1352", 251, 168, 153, "Peach"),
            (122, "3230", 134, 134, 207, "Forget-me-not"),
            (123, "3200", 102, 100, 187, "Dk. Periwinkle"),
            (163, "4121", 24, 192, 226, "Med. Turquoise"),
            (174, "4231", 11, 193, 215, "Indian Ocean Blue"),
            (195, "5431", 1, 156, 102, "Water Lilly"),
            (217, "970", 223, 222, 199, "Putty"),
            (230, "6065", 44, 50, 9, "Olivr Drab"),
            (245, "1361", 255, 179, 141, "Peach"),
            (271, "15", 252, 253, 255, "Snow White"),
            (272, "10", 250, 253, 255, "Off White"),
            (284, "111", 75, 77, 76, "Ash"),
            (285, "107", 76, 85, 90, "Metal"),
            (288, "20", 14, 21, 28, "Black"),
        ],
        pairs=[(6, 13), (7, 23), (26, 31)],
        lookups=[
            ((255, 209, 0), [6], None, 0),
            ((255, 199, 0), [7], None, 0),
            ((255, 171, 36), [26], None, 0),
            ((252, 253, 255), [271], None, 0),
            ((250, 253, 255), [272], None, 0),
            ((14, 21, 28), [288], None, 0),
        ],
        farthest=((255, 2, 255), 140.98, 141.0, 0, None),
    ),
    dict(
        index=3, line="RARayon", var="RARayonColours", codes=CODES_RARayon, count=374,
        stated=[
            (1, "2243", 235, 204, 219, "Light Pink"),
            (5, "2373", 255, 173, 195, "Pink Mist"),
            (22, "2495", 255, 173, 195, "Mountain Rose"),
            (60, "2253", 255, 177, 175, "Flesh Pink"),
            (63, "2257", 255, 192, 168, "Peach"),
            (67, "2510", 255, 192, 168, "Peach Blossom"),
            (68, "2511", 255, 177, 175, "Illusion"),
            (71, "2514", 0, 121, 111, "Brite Jade"),
            (75, "2492", 0, 119, 124, "J. Turquoise"),
            (90, "2222", 191, 243, 240, "Light Blue"),
            (99, "2527", 0, 67, 177, "Soldier Blue"),
            (114, "2215", 0, 5, 21, "Navy"),
            (139, "2541", 43, 40, 37, "Black Chrome"),
            (166, "2291", 212, 0, 143, "Passion"),
            (172, "2589", 0, 48, 63, "Deep Windsor"),
            (173, "2444", 0, 48, 63, "Dark Teal"),
            (176, "2445", 12, 151, 157, "M.D. Green"),
            (186, "2282", 151, 185, 104, "Flite Green"),
            (193, "2411", 23, 28, 21, "D.H. Green"),
            (198, "2318", 191, 243, 240, "Pale Green"),
            (245, "2554", 29, 86, 40, "Water Lilly"),
            (261, "2409", 255, 144, 0, "Yellow Mist"),
            (268, "2395", 255, 188, 51, "Cornsilk"),
            (273, "2396", 255, 188, 51, "Brite Yellow"),
            (274, "2327", 255, 144, 0, "Honeydew"),
            (283, "2581", 172, 54, 26, "Old Dark Tex Orange"),
            (297, "2400", 187, 135, 0, "Topaz"),
            (304, "2480", 175, 83, 100, "K.A. Bronze"),
            (317, "2400", 187, 135, 0, "Topaz"),
            (343, "2586", 247, 182, 58, "14 Kt. Gold"),
            (344, "2602", 222, 127, 15, "24 Kt. Gold"),
            (358, "2585", 122, 129, 133, "Banner Gray"),
            (369, "2565", 43, 40, 37, "Aged Charcoal"),
            (371, "2296", 14, 21, 28, "Black"),
            (372, "2297", 248, 252, 255, "Snow White"),
            (373, "2342", 255, 252, 248, "Natural White"),
            (374, "2343", 255, 254, 252, "Eggshell"),
        ],
        pairs=[(5, 22), (60, 68), (63, 67), (90, 198), (139, 369), (172, 173), (261, 274), (268, 273), (297, 317)],
        lookups=[
            ((187, 135, 0), [297], None, 0),
            ((255, 173, 195), [5], None, 0),
            ((43, 40, 37), [139], None, 0),
            ((0, 48, 63), [172], None, 0),
            ((255, 173, 196), [5], None, 0),
            ((0, 67, 177), [99], None, 0),
            (GREY, [358, "pinned"], [8.4, 23.3], 1),
            (BLACK, [114], [24.1], 1),
            (WHITE, [374, 373, 372], [3.6, 8.8, 9.6], 1),
        ],
        pinned=(GREY, 23.28, 23.32),
        farthest=((255, 5, 255), None, 135.0, 0, 166),
    ),
    dict(
        index=4, line="RAPoly", var="RAPolyColours", codes=CODES_RAPoly, count=232,
        stated=[
            (1, "5543", 251, 215, 216, "Light Pink"),
            (7, "7712", 214, 55, 123, "Azalea"),
            (13, "5591", 138, 0, 91, "Passion"),
            (18, "5560", 138, 0, 91, "Hot Pink"),
            (51, "5740", 0, 13, 38, "Blue Ink"),
            (52, "5603", 0, 5, 21, "Light Navy"),
            (53, "5824", 0, 13, 38, "Lt. Navy PN24"),
            (93, "5745", 0, 168, 160, "M.D. Green"),
            (109, "7711", 18, 36, 24, "D.H. Green"),
            (124, "7710", 14, 125, 48, "Light Kelly"),
            (158, "5542", 255, 199, 0, "Goldenrod"),
            (159, "5696", 251, 175, 28, "Brite Yellow"),
            (173, "5516", 255, 199, 0, "Marigold"),
            (206, "5780", 171, 100, 104, "K.A. Bronze"),
            (221, "5802", 133, 135, 132, "GS Gray"),
            (228, "5596", 14, 21, 28, "Black"),
            (229, "5597", 255, 255, 255, "Snow White"),
            (232, "5635", 251, 232, 211, "Ivory"),
        ],
        pairs=[(13, 18), (51, 53), (158, 173)],
        lookups=[
            ((138, 0, 91), [13], None, 0),
            ((0, 13, 38), [51], None, 0),
            ((255, 199, 0), [158], None, 0),
            ((0, 13, 39), [51], None, 0),
            (WHITE, [229], None, 0),
            (BLACK, [52], [24.13], 2),
        ],
        farthest=((203, 0, 255), 151.98, 152.0, 0, None),
    ),
    dict(
        index=5, line="Stickma", var="StickmaPolyColours", codes=CODES_Stickma, count=127,
        stated=[
            (1, "61187", 255, 222, 0, "Mimosa Yellow"),
            (57, "61180", 123, 95, 68, "Med.Taupe"),
            (109, "61517", 0, 72, 64, "Coachman Greeen"),
            (125, "61001", 255, 255, 255, "Bright White"),
            (127, "61071", 255, 245, 245, "Off White"),
        ],
        pairs=[],
        lookups=[((255, 222, 0), [1], None, 0), (WHITE, [125], None, 0)],
    ),
    dict(
        index=6, line="MadeiraPoly", var="MadeiraPolyColours", codes=CODES_MadeiraPoly, count=200,
        stated=[
            (1, "1623", 255, 237, 0, "Daffodil"),
            (157, "1643", 0, 5, 21, "Blue Black"),
            (189, "1800", 23, 30, 21, "Black"),
            (195, "1810", 143, 144, 146, "Putty"),
            (197, "1801", 234, 240, 255, "Powder Blue Tint"),
            (198, "1802", 235, 239, 255, "Aspen White"),
            (200, "1803", 238, 235, 223, "Ivory"),
        ],
        pairs=[],
        lookups=[
            ((255, 237, 0), [1], None, 0),
            ((238, 235, 223), [200], None, 0),
            (GREY, [195], [36.3], 1),
            (BLACK, [157], [24.1], 1),
            (WHITE, [198, 197], [33.40, 33.50], 2),
        ],
        farthest=((0, 255, 97), 158.48, 158.5, 1, None),
    ),
    dict(
        index=7, line="Isacord", var="IsacordPolyColours", codes=CODES_Isacord, count=210,
        stated=[
            (1, "0015", 255, 255, 255, "White "),
            (2, "0010", 250, 250, 250, "Silky White"),
            (9, "0310", 255, 222, 0, "Yellow"),
            (10, "0311", 255, 199, 0, "Canary"),
            (14, "0811", 255, 160, 0, "Candlelight"),
            (24, "0702", 255, 160, 0, "Papaya"),
            (26, "0800", 255, 199, 0, "Golden"),
            (111, "3344", 0, 5, 21, "Midnight"),
            (199, "0108", 122, 129, 133, "Cobblestone"),
            (210, "0020", 23, 28, 21, "Black"),
        ],
        pairs=[(10, 26), (14, 24)],
        lookups=[((255, 255, 255), [1], None, 0), ((255, 199, 0), [10], None, 0), ((255, 160, 0), [14], None, 0)],
        darkest=111,
    ),
    dict(
        index=8, line="Alcazar", var="AlcazarRayonColours", codes=CODES_Alcazar, count=117,
        stated=[
            (1, "488", 250, 253, 158, "Buttermilk"),
            (3, "762", 249, 253, 95, "Lemon"),
            (4, "761", 255, 255, 0, "Bright Yellow"),
            (16, "466", 248, 217, 61, "Lemon"),
            (21, "583", 181, 124, 0, "Lilac Frost"),
            (61, "615", 87, 0, 151, "Purple"),
            (68, "618", 94, 0, 131, "Purple"),
            (70, "487", 205, 207, 197, "Silver"),
            (103, "624", 23, 54, 37, "Conifer"),
            (117, "451", 155, 179, 233, "Lake Blue"),
        ],
        pairs=[],
        lookups=[((255, 255, 0), [4], None, 0)],
        darkest=103,
        only_grey=70,
        no_white=True,
    ),
]

# ---------------------------------------------------------------------------------
# Distance and search, as the lookup computes them.
# ---------------------------------------------------------------------------------
MARGIN = 0.05
RIM_WIDTH = 0.04
# Bound on how fast the distance to a row changes per unit of RGB distance.
LIPSCHITZ = 1.0 + 0.5 * math.sqrt(0.349 ** 2 + 0.537 ** 2 + 0.114 ** 2) + 1e-9


def distance(colour, row):
    R, G, B = colour
    r, g, b = row
    l = 0.349 * R + 0.537 * G + 0.114 * B
    lr = 0.349 * r + 0.537 * g + 0.114 * b
    return 0.5 * abs(l - lr) + math.sqrt((r - R) * (r - R) + (g - G) * (g - G) + (b - B) * (b - B))


def lookup(colours, colour):
    """Row index (from 0) the lookup answers, and the distance of that row."""
    for i, c in enumerate(colours):
        if c == colour:
            return i, 0.0
    best, index = 255.0, -1
    for i, c in enumerate(colours):
        d = distance(colour, c)
        if d < best:
            best, index = d, i
    return (index, best) if index >= 0 else (0, None)


class Colours:
    """Integer colours as arrays, for the distance between one colour and all of them at
    once: the same operations as distance(), element by element, so the same doubles."""

    def __init__(self, colours):
        a = np.array(colours, dtype=np.int64).reshape(-1, 3)
        self.r, self.g, self.b = a[:, 0], a[:, 1], a[:, 2]
        self.l = 0.349 * self.r + 0.537 * self.g + 0.114 * self.b


def distances_to_rows(colour, rows):
    """distance(colour, row) for every row of a Colours."""
    R, G, B = colour
    l = 0.349 * R + 0.537 * G + 0.114 * B
    dr, dg, db = rows.r - R, rows.g - G, rows.b - B
    return 0.5 * np.abs(l - rows.l) + np.sqrt(dr * dr + dg * dg + db * db)


def distances_from_colours(colours, row):
    """distance(colour, row) for every colour of a Colours."""
    r, g, b = row
    lr = 0.349 * r + 0.537 * g + 0.114 * b
    dr, dg, db = r - colours.r, g - colours.g, b - colours.b
    return 0.5 * np.abs(colours.l - lr) + np.sqrt(dr * dr + dg * dg + db * db)


def farthest(colours, skip=None):
    """Best-first branch and bound over all integer colours: the colour whose nearest
    row is farthest, and that distance (ties to the lower colour)."""
    heap = []
    rows = Colours(colours)

    def push(lo, hi):
        centre = tuple((a + b) / 2 for a, b in zip(lo, hi))
        half = math.sqrt(sum(((b - a) / 2) ** 2 for a, b in zip(lo, hi)))
        bound = float(distances_to_rows(centre, rows).min()) + (LIPSCHITZ * half if half else 0.0)
        heapq.heappush(heap, (-bound, lo, hi))

    push((0, 0, 0), (255, 255, 255))
    while heap:
        bound, lo, hi = heapq.heappop(heap)
        if lo == hi:
            if lo != skip:
                return lo, -bound
            continue
        axis = max(range(3), key=lambda a: (hi[a] - lo[a], -a))
        mid = (lo[axis] + hi[axis]) // 2
        hi1, lo2 = list(hi), list(lo)
        hi1[axis], lo2[axis] = mid, mid + 1
        push(lo, tuple(hi1))
        push(tuple(lo2), hi)
    return None, None


def rounds_to(value, stated, decimals):
    return abs(value - stated) <= 0.5 * 10 ** -decimals + 1e-12


def luminance(c):
    return 0.349 * c[0] + 0.537 * c[1] + 0.114 * c[2]


class Lcg:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self, n):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 16) % n


def lattice():
    rng = Lcg(20)
    steps = [round(i * 255 / 23) for i in range(24)]
    out = []
    for r in steps:
        for g in steps:
            for b in steps:
                out.append(tuple(min(255, max(0, v + rng.next(9) - 4)) for v in (r, g, b)))
    return out


def hue_key(c):
    r, g, b = c
    hi, lo = max(c), min(c)
    if hi - lo < 16:
        return (1, -luminance(c), c)
    if hi == r:
        h = (60.0 * (g - b) / (hi - lo)) % 360.0
    elif hi == g:
        h = 60.0 * (b - r) / (hi - lo) + 120.0
    else:
        h = 60.0 * (r - g) / (hi - lo) + 240.0
    return (0, (60.0 - h) % 360.0, -luminance(c), c)


def fail(chart, message):
    sys.exit("%s: %s" % (chart["line"], message))


# ---------------------------------------------------------------------------------
# Building one chart.
# ---------------------------------------------------------------------------------
def fixed_rows(chart):
    codes = chart["codes"].split()
    if len(codes) != chart["count"]:
        fail(chart, "%d codes, not %d" % (len(codes), chart["count"]))
    rows = [None] * chart["count"]
    for row, code, r, g, b, name in chart["stated"]:
        if codes[row - 1] != code:
            fail(chart, "row %d holds %s, not %s" % (row, codes[row - 1], code))
        rows[row - 1] = (code, (r, g, b), name, False)
    return codes, rows


def exclusions(chart, colours_of):
    """(colour, radius): no made colour may lie within radius of colour."""
    out = []
    for colour, answer, distances, _ in chart["lookups"]:
        if distances is None:
            continue
        last = answer[-1]
        if last == "pinned":
            out.append((colour, chart["pinned"][2] + MARGIN))
        else:
            out.append((colour, distance(colour, colours_of(last)) + MARGIN))
    return out


def allowed(chart, colour, taken, avoid, exclude):
    if colour in taken or colour in avoid:
        return False
    if chart.get("no_pure_white") and colour == WHITE:
        return False
    if "darkest" in chart and luminance(colour) <= chart["darkest_luminance"] + 1.0:
        return False
    if chart.get("only_grey") and max(colour) - min(colour) < 24:
        return False
    if chart.get("no_white") and min(colour) >= 235:
        return False
    for point, radius in exclude:
        if distance(point, colour) <= radius:
            return False
    return True


def rim_rows(chart, taken, avoid, exclude, stated_colours):
    point, low, _, _, nearest = chart["farthest"]
    if low is None:
        low = distance(point, stated_colours[nearest]) + 0.005
    high = low + RIM_WIDTH
    rim = []
    for dr in (-1, 0, 1):
        for dg in (-1, 0, 1):
            for db in (-1, 0, 1):
                if (dr, dg, db) == (0, 0, 0):
                    continue
                norm = math.sqrt(dr * dr + dg * dg + db * db)
                found = None
                for step in range(1, 4000):
                    t = step * 0.1
                    base = [point[0] + t * dr / norm, point[1] + t * dg / norm, point[2] + t * db / norm]
                    if any(v < -0.5 or v > 255.5 for v in base):
                        break
                    near = []
                    for a in (-1, 0, 1):
                        for b in (-1, 0, 1):
                            for c in (-1, 0, 1):
                                q = (round(base[0]) + a, round(base[1]) + b, round(base[2]) + c)
                                if all(0 <= v <= 255 for v in q) and low <= distance(point, q) <= high:
                                    near.append(q)
                    near = [q for q in sorted(near) if allowed(chart, q, taken, avoid, exclude) and q not in rim]
                    if near:
                        found = near[0]
                        break
                if found:
                    rim.append(found)
                    taken.add(found)
    return rim, low, high


def pinned_row(chart, taken, avoid, exclude):
    point, low, high = chart["pinned"]
    best = None
    span = int(high) + 1
    for r in range(point[0] - span, point[0] + span + 1):
        for g in range(point[1] - span, point[1] + span + 1):
            for b in range(point[2] - span, point[2] + span + 1):
                q = (r, g, b)
                d = distance(point, q)
                if low <= d <= high and q not in taken and q not in avoid:
                    key = (abs(d - (low + high) / 2), q)
                    if best is None or key < best[0]:
                        best = (key, q)
    taken.add(best[1])
    return best[1]


def build(chart, avoid=frozenset(), copies=None):
    """Rows of the chart: (code, colour, name, generated)."""
    codes, rows = fixed_rows(chart)
    for position, colour in (copies or {}).items():
        code, _, name, _ = rows[position] or (codes[position], None, "", True)
        rows[position] = (code, colour, name, True)
    stated_colours = {i + 1: r[1] for i, r in enumerate(rows) if r}
    if "darkest" in chart:
        chart["darkest_luminance"] = luminance(stated_colours[chart["darkest"]])
    taken = {r[1] for r in rows if r}
    made = []
    exclude = exclusions(chart, lambda row: stated_colours[row])
    if "pinned" in chart:
        made.append(pinned_row(chart, taken, avoid, exclude))
    if "farthest" in chart:
        rim, low, high = rim_rows(chart, taken, avoid, exclude, stated_colours)
        made += rim
        exclude.append((chart["farthest"][0], high + MARGIN))
    open_rows = [i for i, r in enumerate(rows) if r is None]
    if len(made) > len(open_rows):
        fail(chart, "more fixed colours than open rows")
    present = [r[1] for r in rows if r] + made
    candidates = [c for c in dict.fromkeys(lattice()) if allowed(chart, c, taken, avoid, exclude)]
    pool = Colours(candidates)
    reach = np.full(len(candidates), np.inf)
    for row in present:
        reach = np.minimum(reach, distances_from_colours(pool, row))
    while len(made) < len(open_rows):
        # argmax answers the first of equal values: ties go to the earlier candidate.
        i = int(np.argmax(reach))
        colour = candidates[i]
        made.append(colour)
        reach[i] = -1.0
        d = distances_from_colours(pool, colour)
        closer = (reach > 0) & (d < reach)
        reach[closer] = d[closer]
    made.sort(key=hue_key)
    for i, colour in zip(open_rows, made):
        rows[i] = (codes[i], colour, "", True)
    return rows


# ---------------------------------------------------------------------------------
# Checks of every stated fact.
# ---------------------------------------------------------------------------------
def check(chart, rows, pinned_colour=None):
    colours = [r[1] for r in rows]
    codes = [r[0] for r in rows]
    if len(rows) != chart["count"]:
        fail(chart, "row count")
    for row, code, r, g, b, name in chart["stated"]:
        if rows[row - 1][:3] != (code, (r, g, b), name):
            fail(chart, "row %d changed" % row)
    repeated = [c for c in set(codes) if codes.count(c) > 1]
    if repeated not in ([], ["2400"]):
        fail(chart, "codes repeat: %s" % repeated)
    shared = sorted((i + 1, j + 1) for i in range(len(colours)) for j in range(i + 1, len(colours))
                    if colours[i] == colours[j])
    if shared != sorted(chart["pairs"]):
        fail(chart, "shared colours %s" % shared)
    for colour, answer, distances, decimals in chart["lookups"]:
        index, d = lookup(colours, colour)
        want = [pinned_colour if a == "pinned" else colours[a - 1] for a in answer]
        if colours[index] != want[0] or (answer[0] != "pinned" and index != answer[0] - 1):
            fail(chart, "lookup of %s gives row %d" % (colour, index + 1))
        if distances is None:
            continue
        ranked = sorted(range(len(colours)), key=lambda k: (distance(colour, colours[k]), k))
        for rank, (a, stated) in enumerate(zip(want, distances)):
            k = ranked[rank]
            if colours[k] != a or not rounds_to(distance(colour, colours[k]), stated, decimals):
                fail(chart, "lookup of %s: rank %d is row %d at %.4f" % (colour, rank + 1, k + 1,
                                                                       distance(colour, colours[k])))
    if "farthest" in chart:
        point, _, stated, decimals, nearest = chart["farthest"]
        where, d = farthest(colours)
        if where != point or not rounds_to(d, stated, decimals):
            fail(chart, "farthest colour %s at %.4f" % (where, d))
        if nearest is not None and lookup(colours, point)[0] != nearest - 1:
            fail(chart, "farthest colour's nearest row")
        second, d2 = farthest(colours, skip=point)
        if not d2 < d:
            fail(chart, "farthest colour is not alone: %s" % (second,))
    else:
        where, d = farthest(colours)
        if not d < 255.0:
            fail(chart, "a colour lies 255 or more from every row")


# ---------------------------------------------------------------------------------
# Output.
# ---------------------------------------------------------------------------------
def c_text(text):
    out = '"'
    for ch in text.encode("utf-8"):
        out += chr(ch) if 32 <= ch < 127 and ch not in (34, 92) else "\\x%02X\"\"" % ch
    return out + '"'


TITLES = ["Madeira Rayon 40", "Sulky Rayon 40", "Isafil Rayon 40", "Robison-Anton Rayon 40", "Robison-Anton Poly 40",
          "Sulky Poly Stickma 40", "Madeira Poly Neon 40", "Isacord Poly 40", "Coats Alcazar Rayon 40"]


def write(chart, rows, folder):
    lines = [
        "// Generated by GenerateThreadCharts.py; do not edit.",
        "// The %s card in card order: codes and named rows as the card" % TITLES[chart["index"]],
        "// gives them; rows marked generated carry a colour made by the script and no name.",
        '#include "Qh4ThreadCharts/GetNearestOldColour.h"',
        "",
        "namespace QorSoftware {",
        "",
        "const std::vector<SThreadDbRGB> %s = {" % chart["var"],
    ]
    for code, (r, g, b), name, generated in rows:
        lines.append("    {%s, %d, %d, %d, %s},%s" % (c_text(code), r, g, b, c_text(name),
                                                     " // generated colour" if generated else ""))
    lines += ["};", "", "} // namespace QorSoftware", ""]
    with open(os.path.join(folder, "Thread_%s.cpp" % chart["line"]), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    built = {}
    for chart in CHARTS:
        if chart["line"] == "SulkyRayon":
            continue
        built[chart["line"]] = build(chart)
    # Sulky after Stickma: 17 pairs take the Stickma colour, the rest avoid them all.
    stickma = built["Stickma"]
    sulky = next(c for c in CHARTS if c["line"] == "SulkyRayon")
    sulky_codes = sulky["codes"].split()
    stated_sulky = {row - 1 for row, *_ in sulky["stated"]}
    copies = {}
    for stated_first in (True, False):
        for code, colour, _, generated in stickma:
            position = sulky_codes.index(code[1:])
            if len(copies) < 17 and position not in stated_sulky and generated != stated_first:
                copies[position] = colour
    built["SulkyRayon"] = build(sulky, avoid=frozenset(r[1] for r in stickma), copies=copies)
    # Names the pairing gives: a Stickma row and its Sulky partner share their name.
    sulky_rows = built["SulkyRayon"]
    for i, (code, colour, name, generated) in enumerate(stickma):
        j = sulky_codes.index(code[1:])
        if code == "61517":
            continue
        other = sulky_rows[j][2]
        if name and not other:
            sulky_rows[j] = sulky_rows[j][:2] + (name,) + sulky_rows[j][3:]
        elif other and not name:
            stickma[i] = (code, colour, other, generated)
    equal = sum(1 for code, colour, _, _ in stickma if sulky_rows[sulky_codes.index(code[1:])][1] == colour)
    if equal != 17:
        fail(sulky, "%d Stickma rows share their partner's colour" % equal)
    for chart in CHARTS:
        rows = built[chart["line"]]
        pinned = None
        if "pinned" in chart:
            point, low, high = chart["pinned"]
            pinned = next(r[1] for r in rows if r[3] and low <= distance(point, r[1]) <= high)
        check(chart, rows, pinned)
        print("%s: %d rows, %d generated colours" % (chart["line"], len(rows), sum(r[3] for r in rows)))
    for chart in CHARTS:
        write(chart, built[chart["line"]], folder)


if __name__ == "__main__":
    main()
