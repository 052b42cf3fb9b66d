#pragma once
// While it lives, the processes this program starts get no handle to its output or error output:
// Wine hands a new process the starting program's standard handles, and a child that lives on (or
// that Wine keeps in its books) would hold the test runner's pipe open after the program has ended.

#include <windows.h>

class COutputHiddenFromChildren {
public:
    COutputHiddenFromChildren()
        : m_nul(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)),
          m_output(GetStdHandle(STD_OUTPUT_HANDLE)), m_error(GetStdHandle(STD_ERROR_HANDLE)) {
        SetStdHandle(STD_OUTPUT_HANDLE, m_nul);
        SetStdHandle(STD_ERROR_HANDLE, m_nul);
    }
    ~COutputHiddenFromChildren() {
        SetStdHandle(STD_OUTPUT_HANDLE, m_output);
        SetStdHandle(STD_ERROR_HANDLE, m_error);
        CloseHandle(m_nul);
    }
    COutputHiddenFromChildren(const COutputHiddenFromChildren &) = delete;
    COutputHiddenFromChildren &operator=(const COutputHiddenFromChildren &) = delete;

private:
    HANDLE m_nul;
    HANDLE m_output;
    HANDLE m_error;
};
