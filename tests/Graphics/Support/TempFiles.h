// Files that a graphics test writes into the temporary folder, deleted again with the holder.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace GraphicsTest {

class CTempFile {
public:
    CTempFile(const std::string &name, const std::vector<uint8_t> &bytes) {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        m_path = std::string(folder) + "wexel-" + std::to_string(GetCurrentProcessId()) + "-" + name;
        std::FILE *file = std::fopen(m_path.c_str(), "wb");
        EXPECT_NE(nullptr, file) << m_path;
        if (file) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }
    CTempFile(const CTempFile &) = delete;
    CTempFile &operator=(const CTempFile &) = delete;
    ~CTempFile() { DeleteFileA(m_path.c_str()); }

    const char *Path() const { return m_path.c_str(); }
    // Nothing holds the file open: it can be deleted now (a file opened by the C library cannot).
    bool CanBeDeleted() {
        if (!DeleteFileA(m_path.c_str()))
            return false;
        m_deleted = true;
        return true;
    }

private:
    std::string m_path;
    bool m_deleted = false;
};

} // namespace GraphicsTest
