#pragma once

/// Brimble, the memory asset library: every object and block has a tracked owner, so that nothing made inside a piece
/// of work outlives it unnoticed. Its state is shared by all tasks (`win::Task`); it is not for free-running threads.
///
/// **Failure.** A call that fails returns 0 or null. Before that it *raises* an exception if the running task has a
/// `Skein` whose mode asks for it: the code is thrown to the current `AssetBlock`, if the task is inside a `Catch` of
/// that block. The library's destructors never throw, and your own must catch what they raise.
///
///     AssetBlock block;
///     const int16_t code = win::Catch(block.QCATCHBUF(), [&] { char* text = new (&block) char[80]; ... });
///
/// **`new`.** The library leaves the program's own `operator new` and `operator delete` alone: its two plain global
/// forms are called `ASSETNEW` and `ASSETDELETE`. A new-expression tests for null only when it is compiled with
/// `-fcheck-new`, which the CMake target passes on to g++. Without it, let a block catch the failure.

#include <cstddef>
#include <cstdint>

#include "platform/windows/catch_throw.h"

class AssetBlock;

// The built-in class indexes. Registered classes follow them.
constexpr uint16_t kUnknownClass = 0;  ///< Plain memory. Every other index stands for a `BaseAsset`.
constexpr uint16_t kBaseAssetClass = 1;
constexpr uint16_t kAssetBlockClass = 2;
constexpr uint16_t kSkeinClass = 3;

// The exception codes.
constexpr uint16_t kHeapExhausted = 263;   ///< No sub-heap can hold the block.
constexpr uint16_t kNewFailed = 276;       ///< `operator new` has no memory.
constexpr uint16_t kForeignPointer = 312;  ///< The pointer to free lies in no sub-heap.
constexpr uint16_t kBlockTooLarge = 315;   ///< More than 65500 bytes, or a full table of the library.
constexpr uint16_t kNoMemory = 690;        ///< Windows refused, or the size or the handle was 0.

// The bits of a session's exception mode.
constexpr uint16_t kRaiseFaults = 1;    ///< Every code but `kNoMemory`.
constexpr uint16_t kRaiseNoMemory = 2;  ///< `kNoMemory`.

/// The base of every tracked object. One made by `new` belongs to the block that `new` was given, or to none. Any other
/// belongs to the block that is current when it is constructed.
class BaseAsset {
public:
    BaseAsset(const BaseAsset&) = delete;
    BaseAsset& operator=(const BaseAsset&) = delete;
    virtual ~BaseAsset();

    /// Non-zero: the destructor leaves the tracking record, as one of plain memory.
    virtual void ISONSTACK(int16_t value);

    static void* operator new(size_t size);
    static void* operator new(size_t size, AssetBlock* block);
    static void operator delete(void* pointer);
    static void operator delete(void* pointer, AssetBlock*) { operator delete(pointer); }

protected:
    BaseAsset();

private:
    int16_t onStack_ = 0;
};

/// A scope. The newest block is the current one, for all tasks.
class AssetBlock : public BaseAsset {
public:
    AssetBlock();

    /// Destroys or frees all that the block still owns, newest first, and makes the previous block current again. So it
    /// must outlive those of its objects that something else will destroy. Members of an object made by the library's
    /// `new` are left to that object.
    ~AssetBlock() override;

    /// The buffer to give to `win::Catch`.
    virtual int16_t* QCATCHBUF();

private:
    AssetBlock* previous_;
    win::CATCHBUF catchBuffer_{};
};

/// A task's session; there is room for 8187. When one made by `new` ends, a "Memory leak!" box lists what the running
/// task has not freed.
class Skein : public BaseAsset {
public:
    Skein();
    ~Skein() override;

    /// The exception mode: `kRaiseFaults` at first.
    virtual uint16_t QEXCEPTIONMODE();
    virtual void SETEXCEPTIONMODE(uint16_t mode);

    /// A counter for the session's users, 0 at first. The library never reads it.
    virtual uint16_t QUSAGE();
    virtual void INCREMENTUSAGE();
    virtual void DECREMENTUSAGE();

    static void* operator new(size_t size);
    static void* operator new(size_t size, AssetBlock* block);
    static void operator delete(void* pointer) { BaseAsset::operator delete(pointer); }
    static void operator delete(void* pointer, AssetBlock*) { operator delete(pointer); }

private:
    uint32_t id_;
    uint16_t usage_ = 0;
    uint16_t exceptionMode_ = kRaiseFaults;
};

/// A tracking record. The table holds 3638; what does not fit goes untracked.
struct _TAGMEMMAN {
    void* address;
    AssetBlock* owner;  ///< Null when it has none.
    uint32_t sessionId;
    uint16_t size;  ///< 4 for an object that only its constructor recorded.
    uint16_t classIndex;
    uint16_t allocatedByNew;
};

extern "C" {

/// The exit procedure, which also runs at unloading: forgets the registered classes. Returns 1.
int16_t WEP();
/// 256.
uint16_t QASSETLIBRARYVERSION();
/// The library's instance handle.
uint16_t QASSETLIBRARYINSTANCE();

/// The index of the class with that name, which is registered if it is new. 0 for null, or without memory.
uint16_t ASSETCLASSREGISTER(const char* name);
/// The name of a class, or "(no such class)".
const char* QASSETCLASSNAME(uint16_t index);
/// The highest class index in use: 0 while no class is registered.
uint16_t QASSETCLASSNAMES();

/// Records a block made by `operator new`. If the address has a record, only fills those of its numbers that are 0.
void ASSETMANAGERNEW(void* address, uint16_t size, uint16_t classIndex, AssetBlock* owner);
/// Records an object under the current block. If it has a record, that one is filled likewise and moves to the object.
void ASSETMANAGERCONSTRUCT(BaseAsset* object, uint16_t classIndex);
/// Removes the record of an address. Returns its `allocatedByNew`, or 1 when there is none.
int16_t ASSETMANAGERDELETE(void* address);
/// The same for an object.
int16_t ASSETMANAGERDESTROY(BaseAsset* object);
/// The position, from 1, of the newest record at `address` or exactly 4 bytes off; 0 when there is none. Copies the
/// record to `out` unless that is null.
uint32_t ASSETMANAGERFIND(const void* address, _TAGMEMMAN* out);

/// The source file that the "Throw" box names. The text is not copied.
void ASSETMANAGERSETFILE(const char* file);
/// The source line that it names.
void ASSETMANAGERSETLINE(int16_t line);
/// Non-zero: a "Throw" box asks before each exception.
void ASSETMANAGERSHOWMESSAGES(int16_t on);
/// Throws `code` to the current block. Returns when the user declines, or when no block is there to catch it.
void ASSETMANAGERTHROW(uint16_t code);

/// The session id of the running task: its task handle.
uint32_t _GETCURRENTSKEINID();
/// A session of the running task, or null.
Skein* GETCURRENTSKEIN();
/// Compares 4 bytes, unsigned and in memory order: -1, 0 or 1.
int16_t BSHCOMP1(const void* a, const void* b);
/// The same for 8 bytes.
int16_t BSHCOMP2(const void* a, const void* b);

/// The handle of a new zero-filled global block of 1 to 65500 bytes. Global blocks are not tracked.
[[nodiscard]] uint16_t GLOBALMEMALLOC(uint32_t size);
/// Resizes a block and returns its handle, or 0 with the block as it was. Size 0 frees it and returns 0. Above 65500
/// bytes it returns the handle, but the block keeps its size.
uint16_t GLOBALMEMREALLOC(uint16_t handle, uint32_t size);
/// Frees a block. 0 is ignored.
void GLOBALMEMFREE(uint16_t handle);
/// Locks a block, yielding while another task has it locked. Null when the lock is the caller's own, or that of a task
/// that has ended.
[[nodiscard]] char* GLOBALMEMLOCK(uint16_t handle);
/// Gives up the lock.
void GLOBALMEMUNLOCK(uint16_t handle);
/// A block's size.
uint32_t GLOBALMEMGETSIZE(uint16_t handle);
/// The handle of the block that holds `pointer`.
uint16_t GLOBALMEMGETHANDLE(const char* pointer);
/// Allocates a global block and locks it.
[[nodiscard]] char* GLOBALPTRALLOC(uint32_t size);
/// Frees such a block. Null is ignored.
void GLOBALPTRFREE(char* pointer);

/// A zero-filled block of at most 63998 bytes from a sub-heap. It is neither tracked nor aligned.
[[nodiscard]] char* LOCALMEMALLOC(uint16_t size);
/// Frees such a block. Null is ignored. A second free, or a bad pointer into a sub-heap, only shows a message box.
void LOCALMEMFREE(char* pointer);
/// Does nothing.
void MEMPARAMETERS(uint16_t);

/// The plain `operator new`: tracked memory without an owner.
[[nodiscard]] void* ASSETNEW(size_t size);
/// The plain `operator delete`, for the memory of every form of `new` in this header. Null is ignored.
void ASSETDELETE(void* pointer);

}  // extern "C"

/// A tracked, zero-filled sub-heap block, aligned for any object. A size below 4 gets 16 more bytes. `block` may be
/// null. Unless the class is `kUnknownClass`, a `BaseAsset` must be constructed in it before `block` ends.
void* operator new(size_t size, uint16_t classIndex, AssetBlock* block);
/// The same for plain memory.
void* operator new(size_t size, AssetBlock* block);
/// Without this, `new (&block) char[n]` would pick the standard placement form and overwrite the block.
inline void* operator new[](size_t size, AssetBlock* block) { return operator new(size, block); }

// The compiler calls these when a constructor throws.
inline void operator delete(void* pointer, uint16_t, AssetBlock*) { ASSETDELETE(pointer); }
inline void operator delete(void* pointer, AssetBlock*) { ASSETDELETE(pointer); }
inline void operator delete[](void* pointer, AssetBlock*) { ASSETDELETE(pointer); }
