dictionary d; for (int i = 0; ; ++i) d.set(formatInt(i), i);
