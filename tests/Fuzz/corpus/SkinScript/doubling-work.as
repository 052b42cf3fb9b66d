int turns = 0; for (uint n = 1; ; n *= 2) { string s; s.resize(n); turns += s.findFirst("y") + 2; }
