/*
 * Keeps environments, files, documents, views and tag sets in handle tables and turns thrown
 * errors into 16-bit result codes. A path set on a file handle is opened when that file is added
 * to a document; a view then names the document by handle and makes images of its pages on demand.
 * Files, documents and views need a valid environment to be created, but do not remember it
 * afterwards.
 */
#include "platform/kit/documents.h"

#include <map>
#include <optional>
#include <string>

#include "platform/kit/files/readers.h"
#include "platform/kit/handles.h"
#include "platform/kit/image.h"

namespace kit {
namespace {

struct Environment {};

struct NamedFile {
    std::string path;
};

struct Document {
    std::optional<ImageFile> file;
};

// Holds its own copy of the format, so it does not depend on the document staying alive.
struct TagSet {
    FileFormat format;
};

struct View {
    DocumentHandle document = 0;
    // Images handed out and not yet unlocked, by page number. The view owns them.
    std::map<int16_t, ImageHandle> lockedPages;
};

// The environment is looked up only to check its handle; the new object keeps no link to it.
template <typename T>
int16_t NewIn(EnvironmentHandle environment, uint16_t& handle) {
    return Attempt([&] {
        ObjectOf<Environment>(environment);
        handle = NewHandle(T{});
    });
}

// The reference points into the document's entry, so it must not be used after the document is
// freed.
const ImageFile& FileOf(DocumentHandle document) {
    const std::optional<ImageFile>& file = ObjectOf<Document>(document).file;
    if (!file) throw Error(kBadRequest);
    return *file;
}

Image ImageOf(const ImageFile& file, size_t page) {
    try {
        return {file.openPage(page)};
    } catch (const Error& fault) {
        return {fault};
    }
}

}  // namespace

int16_t PIXMENVNEW(EnvironmentHandle& environment) {
    if (!ImageLibraryIsStarted()) return kNotStarted;
    return Attempt([&] { environment = NewHandle(Environment{}); });
}

void PIXMENVFREE(EnvironmentHandle environment) { TableOf<Environment>().Remove(environment); }

int16_t PIXMFILENEW(EnvironmentHandle environment, FileHandle& file) { return NewIn<NamedFile>(environment, file); }

int16_t PIXMFILESET(FileHandle file, uint16_t attribute, const char* path) {
    if (attribute != kFilePath) return kBadRequest;
    return Attempt([&] { ObjectOf<NamedFile>(file).path = path != nullptr ? path : ""; });
}

int16_t PIXMDOCNEW(EnvironmentHandle environment, DocumentHandle& document) {
    return NewIn<Document>(environment, document);
}

int16_t PIXMDOCADDFILE(DocumentHandle document, FileHandle file, int16_t position, int32_t pages) {
    const int16_t result = Attempt([&] {
        std::optional<ImageFile>& content = ObjectOf<Document>(document).file;
        if (content || position != kAtEnd || pages != kAllPages) throw Error(kBadRequest);
        content = OpenImageFile(ObjectOf<NamedFile>(file).path);
    });
    // Stands behind the Attempt, because the path is read from this entry, and outside it, because
    // a throw would skip the removal.
    TableOf<NamedFile>().Remove(file);
    return result;
}

int16_t PIXMDOCPAGECOUNT(DocumentHandle document) {
    const Document* found = TableOf<Document>().Find(document);
    if (found == nullptr) return kBadHandle;
    return found->file ? static_cast<int16_t>(found->file->pageCount) : 0;
}

void PIXMDOCFREE(DocumentHandle document) { TableOf<Document>().Remove(document); }

int16_t PIXMDOCLOCKPIXIF(DocumentHandle document, int16_t fileIndex, TagSetHandle& tags) {
    if (fileIndex != 0) return kBadRequest;
    return Attempt([&] { tags = NewHandle(TagSet{FileOf(document).format}); });
}

int16_t GetTagSetValue(TagSetHandle tags, uint16_t tag, int32_t& value) {
    if (tag != tag::kFileFormat) return kBadRequest;
    return Attempt([&] { value = FileFormatValue(ObjectOf<TagSet>(tags).format); });
}

void PIXMDOCUNLOCKPIXIF(DocumentHandle, int16_t, TagSetHandle tags) { TableOf<TagSet>().Remove(tags); }

int16_t PIXMVIEWNEW(EnvironmentHandle environment, ViewHandle& view) { return NewIn<View>(environment, view); }

int16_t PIXMVIEWSET(ViewHandle view, uint16_t attribute, DocumentHandle document) {
    if (attribute != kViewDocument) return kBadRequest;
    // The document's handle is not looked up here. A wrong one shows only when a page is locked.
    return Attempt([&] { ObjectOf<View>(view).document = document; });
}

int16_t PIXMVIEWPAGELOCK(ViewHandle view, int16_t page, ImageHandle& image) {
    return Attempt([&] {
        View& own = ObjectOf<View>(view);
        const ImageFile& file = FileOf(own.document);
        // Comes before the map is touched, since operator[] would add an entry even for a page
        // that is refused.
        if (page < 0 || static_cast<size_t>(page) >= file.pageCount) throw Error(kBadRequest);
        // A new entry starts as 0, which means not locked. Locking a page again gives the same
        // handle, and locks are not counted: one unlock ends them all.
        ImageHandle& locked = own.lockedPages[page];
        if (locked == 0) locked = NewHandle(ImageOf(file, page));
        image = locked;
    });
}

int16_t PIXMVIEWPAGEUNLOCK(ViewHandle view, int16_t page) {
    return Attempt([&] {
        // The entry leaves the map before its image is freed, so a second unlock is refused
        // instead of freeing the image twice.
        const auto locked = ObjectOf<View>(view).lockedPages.extract(page);
        if (locked.empty()) throw Error(kBadRequest);
        FreeImage(locked.mapped());
    });
}

void PIXMVIEWFREE(ViewHandle view) {
    if (const View* own = TableOf<View>().Find(view)) {
        // The map holds bare handles, so the images must be freed before the view and its list go.
        for (const auto& locked : own->lockedPages) FreeImage(locked.second);
    }
    TableOf<View>().Remove(view);
}

}  // namespace kit
