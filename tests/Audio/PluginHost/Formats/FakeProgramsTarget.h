/*
 * Stands in for a plug-in behind the program and bank file functions, holding everything in plain
 * members that a test fills before a call and compares after it. Parameter and name access goes to
 * the program in current, so the order of selects decides where values land. Selects and chunk
 * transfers are appended to calls, which lets a test check their order.
 */
#pragma once
// A plug-in for the program and bank files: programs of parameter values or a chunk, every call
// recorded, every index it is given checked against its counts.

#include "Wexel/Audio/PluginHost/Formats/VSTProgramFile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace VSTProgramFileTestSupport {

class CFakeTarget : public Wexel::Audio::VSTHost::IVSTProgramsTarget {
public:
    CFakeTarget(int programs, int params, bool chunks = false)
        : values(programs, std::vector<float>(params, 0.0f)), names(programs), m_chunks(chunks) {
        for (int k = 0; k < programs; ++k)
            names[k] = "Prog " + std::to_string(k);
    }

    int32_t GetUniqueID() const override { return 0x41424344; }
    int32_t GetVersion() const override { return 7; }
    // Every program has the same number of parameters, so the first one answers for all.
    int32_t GetParamsCount() const override { return values.empty() ? 0 : static_cast<int32_t>(values[0].size()); }
    int32_t GetProgramsCount() const override { return static_cast<int32_t>(values.size()); }
    bool HasChunks() const override { return m_chunks; }
    int32_t GetCurrentProgram() override { return current; }
    void SelectProgram(int32_t index) override {
        calls += "select " + std::to_string(index) + ";";
        // A bad index is still logged but leaves the current program as it was; outOfRange stays
        // set until a test resets it.
        if (index < 0 || index >= GetProgramsCount())
            outOfRange = true;
        else
            current = index;
    }
    // Writes up to 96 bytes with the terminator, so the caller's buffer must hold that many.
    void GetProgramName(char *name) override { std::snprintf(name, 96, "%s", names[current].c_str()); }
    void SetProgramName(const char *name) override {
        if (std::strlen(name) > 28)
            outOfRange = true;
        names[current] = name;
    }
    float GetParameter(int32_t index) override { return values[current][index]; }
    void SetParameter(int32_t index, float value) override {
        if (index < 0 || index >= GetParamsCount())
            outOfRange = true;
        else
            values[current][index] = value;
    }
    // The pointer leads into chunk itself and is valid only until chunk changes.
    std::size_t GetChunk(bool program, const void **data) override {
        calls += program ? "get program chunk;" : "get bank chunk;";
        *data = chunk.empty() ? nullptr : chunk.data();
        return chunk.size();
    }
    void SetChunk(bool program, const void *data, int32_t size) override {
        calls += std::string(program ? "set program chunk " : "set bank chunk ") + std::to_string(size) + ";";
        // Copies the bytes, so the caller may free its file afterwards.
        chunk.assign(static_cast<const char *>(data), static_cast<const char *>(data) + size);
    }

    std::vector<std::vector<float>> values;
    std::vector<std::string> names;
    std::vector<char> chunk;
    int32_t current = 0;
    std::string calls;
    bool outOfRange = false;

private:
    bool m_chunks;
};

} // namespace VSTProgramFileTestSupport
