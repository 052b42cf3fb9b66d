array<string> kept; string piece; piece.resize(1 << 20); while (true) kept.insertLast(piece);
