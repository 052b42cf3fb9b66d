void Reset() { gain = 0; dsp.mix = 0.5; }
int count = 0;
