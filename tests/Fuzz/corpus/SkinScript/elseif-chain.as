void chain(int a) {
    if (a == 0)
        a = 1;
    else if (a == 1)
        a = 2;
    else if (a == 2)
        a = 3;
    else if (a == 3)
        a = 4;
    else if (a == 4)
        a = 5;
    else if (a == 5)
        a = 6;
    else if (a == 6)
        a = 7;
    else if (a == 7)
        a = 8;
    else if (a == 8)
        a = 9;
    else if (a == 9)
        a = 10;
    else if (a == 10)
        a = 11;
    else if (a == 11)
        a = 12;
    else if (a == 12)
        a = 13;
    else if (a == 13)
        a = 14;
    else if (a == 14)
        a = 15;
    else if (a == 15)
        a = 16;
    else if (a == 16)
        a = 17;
    else if (a == 17)
        a = 18;
    else if (a == 18)
        a = 19;
    else if (a == 19)
        a = 20;
    else if (a == 20)
        a = 21;
    else if (a == 21)
        a = 22;
    else if (a == 22)
        a = 23;
    else if (a == 23)
        a = 24;
    else if (a == 24)
        a = 25;
    else if (a == 25)
        a = 26;
    else if (a == 26)
        a = 27;
    else if (a == 27)
        a = 28;
    else if (a == 28)
        a = 29;
    else if (a == 29)
        a = 30;
    else if (a == 30)
        a = 31;
    else if (a == 31)
        a = 32;
    else if (a == 32)
        a = 33;
    else if (a == 33)
        a = 34;
    else if (a == 34)
        a = 35;
    else if (a == 35)
        a = 36;
    else if (a == 36)
        a = 37;
    else if (a == 37)
        a = 38;
    else if (a == 38)
        a = 39;
    else if (a == 39)
        a = 40;
    else if (a == 40)
        a = 41;
    else if (a == 41)
        a = 42;
    else if (a == 42)
        a = 43;
    else if (a == 43)
        a = 44;
    else if (a == 44)
        a = 45;
    else if (a == 45)
        a = 46;
    else if (a == 46)
        a = 47;
    else if (a == 47)
        a = 48;
    else if (a == 48)
        a = 49;
    else if (a == 49)
        a = 50;
    else if (a == 50)
        a = 51;
    else if (a == 51)
        a = 52;
    else if (a == 52)
        a = 53;
    else if (a == 53)
        a = 54;
    else if (a == 54)
        a = 55;
    else if (a == 55)
        a = 56;
    else if (a == 56)
        a = 57;
    else if (a == 57)
        a = 58;
    else if (a == 58)
        a = 59;
    else if (a == 59)
        a = 60;
    else if (a == 60)
        a = 61;
    else if (a == 61)
        a = 62;
    else if (a == 62)
        a = 63;
    else if (a == 63)
        a = 64;
    else if (a == 64)
        a = 65;
    else if (a == 65)
        a = 66;
    else if (a == 66)
        a = 67;
    else if (a == 67)
        a = 68;
    else if (a == 68)
        a = 69;
    else if (a == 69)
        a = 70;
    else if (a == 70)
        a = 71;
    else if (a == 71)
        a = 72;
    else if (a == 72)
        a = 73;
    else if (a == 73)
        a = 74;
    else if (a == 74)
        a = 75;
    else if (a == 75)
        a = 76;
    else if (a == 76)
        a = 77;
    else if (a == 77)
        a = 78;
    else if (a == 78)
        a = 79;
    else if (a == 79)
        a = 80;
    else if (a == 80)
        a = 81;
    else if (a == 81)
        a = 82;
    else if (a == 82)
        a = 83;
    else if (a == 83)
        a = 84;
    else if (a == 84)
        a = 85;
    else if (a == 85)
        a = 86;
    else if (a == 86)
        a = 87;
    else if (a == 87)
        a = 88;
    else if (a == 88)
        a = 89;
    else if (a == 89)
        a = 90;
    else if (a == 90)
        a = 91;
    else if (a == 91)
        a = 92;
    else if (a == 92)
        a = 93;
    else if (a == 93)
        a = 94;
    else if (a == 94)
        a = 95;
    else if (a == 95)
        a = 96;
    else if (a == 96)
        a = 97;
    else if (a == 97)
        a = 98;
    else if (a == 98)
        a = 99;
    else if (a == 99)
        a = 100;
    else if (a == 100)
        a = 101;
    else if (a == 101)
        a = 102;
    else if (a == 102)
        a = 103;
    else if (a == 103)
        a = 104;
    else if (a == 104)
        a = 105;
    else if (a == 105)
        a = 106;
    else if (a == 106)
        a = 107;
    else if (a == 107)
        a = 108;
    else if (a == 108)
        a = 109;
    else if (a == 109)
        a = 110;
    else if (a == 110)
        a = 111;
    else if (a == 111)
        a = 112;
    else if (a == 112)
        a = 113;
    else if (a == 113)
        a = 114;
    else if (a == 114)
        a = 115;
    else if (a == 115)
        a = 116;
    else if (a == 116)
        a = 117;
    else if (a == 117)
        a = 118;
    else if (a == 118)
        a = 119;
    else if (a == 119)
        a = 120;
    else if (a == 120)
        a = 121;
    else if (a == 121)
        a = 122;
    else if (a == 122)
        a = 123;
    else if (a == 123)
        a = 124;
    else if (a == 124)
        a = 125;
    else if (a == 125)
        a = 126;
    else if (a == 126)
        a = 127;
    else if (a == 127)
        a = 128;
    else if (a == 128)
        a = 129;
    else if (a == 129)
        a = 130;
    else if (a == 130)
        a = 131;
    else if (a == 131)
        a = 132;
    else if (a == 132)
        a = 133;
    else if (a == 133)
        a = 134;
    else if (a == 134)
        a = 135;
    else if (a == 135)
        a = 136;
    else if (a == 136)
        a = 137;
    else if (a == 137)
        a = 138;
    else if (a == 138)
        a = 139;
    else if (a == 139)
        a = 140;
    else if (a == 140)
        a = 141;
    else if (a == 141)
        a = 142;
    else if (a == 142)
        a = 143;
    else if (a == 143)
        a = 144;
    else if (a == 144)
        a = 145;
    else if (a == 145)
        a = 146;
    else if (a == 146)
        a = 147;
    else if (a == 147)
        a = 148;
    else if (a == 148)
        a = 149;
    else if (a == 149)
        a = 150;
    else if (a == 150)
        a = 151;
    else if (a == 151)
        a = 152;
    else if (a == 152)
        a = 153;
    else if (a == 153)
        a = 154;
    else if (a == 154)
        a = 155;
    else if (a == 155)
        a = 156;
    else if (a == 156)
        a = 157;
    else if (a == 157)
        a = 158;
    else if (a == 158)
        a = 159;
    else if (a == 159)
        a = 160;
    else if (a == 160)
        a = 161;
    else if (a == 161)
        a = 162;
    else if (a == 162)
        a = 163;
    else if (a == 163)
        a = 164;
    else if (a == 164)
        a = 165;
    else if (a == 165)
        a = 166;
    else if (a == 166)
        a = 167;
    else if (a == 167)
        a = 168;
    else if (a == 168)
        a = 169;
    else if (a == 169)
        a = 170;
    else if (a == 170)
        a = 171;
    else if (a == 171)
        a = 172;
    else if (a == 172)
        a = 173;
    else if (a == 173)
        a = 174;
    else if (a == 174)
        a = 175;
    else if (a == 175)
        a = 176;
    else if (a == 176)
        a = 177;
    else if (a == 177)
        a = 178;
    else if (a == 178)
        a = 179;
    else if (a == 179)
        a = 180;
    else if (a == 180)
        a = 181;
    else if (a == 181)
        a = 182;
    else if (a == 182)
        a = 183;
    else if (a == 183)
        a = 184;
    else if (a == 184)
        a = 185;
    else if (a == 185)
        a = 186;
    else if (a == 186)
        a = 187;
    else if (a == 187)
        a = 188;
    else if (a == 188)
        a = 189;
    else if (a == 189)
        a = 190;
    else if (a == 190)
        a = 191;
    else if (a == 191)
        a = 192;
    else if (a == 192)
        a = 193;
    else if (a == 193)
        a = 194;
    else if (a == 194)
        a = 195;
    else if (a == 195)
        a = 196;
    else if (a == 196)
        a = 197;
    else if (a == 197)
        a = 198;
    else if (a == 198)
        a = 199;
    else if (a == 199)
        a = 200;
    else if (a == 200)
        a = 201;
    else if (a == 201)
        a = 202;
    else if (a == 202)
        a = 203;
    else if (a == 203)
        a = 204;
    else if (a == 204)
        a = 205;
    else if (a == 205)
        a = 206;
    else if (a == 206)
        a = 207;
    else if (a == 207)
        a = 208;
    else if (a == 208)
        a = 209;
    else if (a == 209)
        a = 210;
    else if (a == 210)
        a = 211;
    else if (a == 211)
        a = 212;
    else if (a == 212)
        a = 213;
    else if (a == 213)
        a = 214;
    else if (a == 214)
        a = 215;
    else if (a == 215)
        a = 216;
    else if (a == 216)
        a = 217;
    else if (a == 217)
        a = 218;
    else if (a == 218)
        a = 219;
    else if (a == 219)
        a = 220;
    else if (a == 220)
        a = 221;
    else if (a == 221)
        a = 222;
    else if (a == 222)
        a = 223;
    else if (a == 223)
        a = 224;
    else if (a == 224)
        a = 225;
    else if (a == 225)
        a = 226;
    else if (a == 226)
        a = 227;
    else if (a == 227)
        a = 228;
    else if (a == 228)
        a = 229;
    else if (a == 229)
        a = 230;
    else if (a == 230)
        a = 231;
    else if (a == 231)
        a = 232;
    else if (a == 232)
        a = 233;
    else if (a == 233)
        a = 234;
    else if (a == 234)
        a = 235;
    else if (a == 235)
        a = 236;
    else if (a == 236)
        a = 237;
    else if (a == 237)
        a = 238;
    else if (a == 238)
        a = 239;
    else if (a == 239)
        a = 240;
    else if (a == 240)
        a = 241;
    else if (a == 241)
        a = 242;
    else if (a == 242)
        a = 243;
    else if (a == 243)
        a = 244;
    else if (a == 244)
        a = 245;
    else if (a == 245)
        a = 246;
    else if (a == 246)
        a = 247;
    else if (a == 247)
        a = 248;
    else if (a == 248)
        a = 249;
    else if (a == 249)
        a = 250;
    else if (a == 250)
        a = 251;
    else if (a == 251)
        a = 252;
    else if (a == 252)
        a = 253;
    else if (a == 253)
        a = 254;
    else if (a == 254)
        a = 255;
    else if (a == 255)
        a = 256;
    else if (a == 256)
        a = 257;
    else if (a == 257)
        a = 258;
    else if (a == 258)
        a = 259;
    else if (a == 259)
        a = 260;
    else if (a == 260)
        a = 261;
    else if (a == 261)
        a = 262;
    else if (a == 262)
        a = 263;
    else if (a == 263)
        a = 264;
    else if (a == 264)
        a = 265;
    else if (a == 265)
        a = 266;
    else if (a == 266)
        a = 267;
    else if (a == 267)
        a = 268;
    else if (a == 268)
        a = 269;
    else if (a == 269)
        a = 270;
    else if (a == 270)
        a = 271;
    else if (a == 271)
        a = 272;
    else if (a == 272)
        a = 273;
    else if (a == 273)
        a = 274;
    else if (a == 274)
        a = 275;
    else if (a == 275)
        a = 276;
    else if (a == 276)
        a = 277;
    else if (a == 277)
        a = 278;
    else if (a == 278)
        a = 279;
    else if (a == 279)
        a = 280;
    else if (a == 280)
        a = 281;
    else if (a == 281)
        a = 282;
    else if (a == 282)
        a = 283;
    else if (a == 283)
        a = 284;
    else if (a == 284)
        a = 285;
    else if (a == 285)
        a = 286;
    else if (a == 286)
        a = 287;
    else if (a == 287)
        a = 288;
    else if (a == 288)
        a = 289;
    else if (a == 289)
        a = 290;
    else if (a == 290)
        a = 291;
    else if (a == 291)
        a = 292;
    else if (a == 292)
        a = 293;
    else if (a == 293)
        a = 294;
    else if (a == 294)
        a = 295;
    else if (a == 295)
        a = 296;
    else if (a == 296)
        a = 297;
    else if (a == 297)
        a = 298;
    else if (a == 298)
        a = 299;
    else if (a == 299)
        a = 300;
}
