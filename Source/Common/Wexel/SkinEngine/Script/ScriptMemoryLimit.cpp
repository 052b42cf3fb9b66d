/*
 * Keeps a process-wide atomic count of the bytes that script arrays hold. An allocation reserves
 * its bytes in the count before it calls malloc, and stores its size in front of the block so that
 * the free gives back the same amount.
 */
#include "Wexel/SkinEngine/Script/ScriptMemoryLimit.h"

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace Wexel::AngelScriptEngine {

namespace {

std::atomic<std::size_t> g_scriptArrayBytes{0};

// Each block starts with its size, kept at the alignment malloc gives.
constexpr std::size_t kSizeHeader = alignof(std::max_align_t);

void *AllocateArrayStorage(std::size_t size) {
    std::size_t held = g_scriptArrayBytes.load();
    do {
        // The count never passes the limit, so this subtraction cannot wrap, whereas held + size
        // could for a huge size.
        if (size > kScriptArrayMemoryLimit - held)
            return nullptr;
    } while (!g_scriptArrayBytes.compare_exchange_weak(held, held + size));
    auto *block = static_cast<unsigned char *>(std::malloc(size + kSizeHeader));
    if (!block) {
        // The reservation was made before malloc, so a failure must undo it.
        g_scriptArrayBytes -= size;
        return nullptr;
    }
    *reinterpret_cast<std::size_t *>(block) = size;
    return block + kSizeHeader;
}

void FreeArrayStorage(void *storage) {
    if (!storage)
        return;
    unsigned char *block = static_cast<unsigned char *>(storage) - kSizeHeader;
    g_scriptArrayBytes -= *reinterpret_cast<std::size_t *>(block);
    std::free(block);
}

} // namespace

void InstallScriptArrayMemoryLimit() {
    static std::once_flag installed;
    std::call_once(installed, [] { CScriptArray::SetMemoryFunctions(AllocateArrayStorage, FreeArrayStorage); });
}

std::size_t GetScriptArrayBytes() {
    return g_scriptArrayBytes.load();
}

} // namespace Wexel::AngelScriptEngine
