// A module in a ".vst3" bundle that exports none of a VST3 module's entry points.
extern "C" __declspec(dllexport) int WexelNotAPluginFactory() {
    return 0;
}
