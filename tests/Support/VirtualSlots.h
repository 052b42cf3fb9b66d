// The table slots of interfaces, read from pointers to their members: the tests of our layers of
// binary interfaces check every method's slot against the published order.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace WexelTest {

// The table slot of a virtual member function, read from its pointer-to-member (the Itanium C++
// ABI of GCC stores 1 + the byte offset into the table for a virtual function).
template <typename Function> int SlotOf(Function function) {
    struct Representation {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    };
    static_assert(sizeof(Function) == sizeof(Representation), "a pointer to a member function");
    Representation representation;
    std::memcpy(&representation, &function, sizeof representation);
    EXPECT_EQ(1u, representation.pointer & 1u) << "not a virtual function";
    return static_cast<int>((representation.pointer - 1) / sizeof(void *));
}

// The number of table slots of an interface: the slot of a function that a class adds after it.
template <typename Interface> int SlotCountOf() {
    struct Probe : Interface {
        virtual void Added() = 0;
    };
    return SlotOf(&Probe::Added);
}

} // namespace WexelTest
