#pragma once

#include <cstdint>

#include "platform/kit/image_library.h"

/// Stands in for PIXMPDLL, the kit's library of multi-page documents, and for the tag sets of PIXTIFF. A negative
/// result is a failure. A document holds one file.
namespace kit {

using EnvironmentHandle = uint16_t;
using DocumentHandle = uint16_t;
using FileHandle = uint16_t;
using ViewHandle = uint16_t;
using TagSetHandle = uint16_t;

constexpr uint16_t kFilePath = 4104;
constexpr uint16_t kViewDocument = 4385;
/// For PIXMDOCADDFILE: behind the pages that are there, and all of the file's.
constexpr int16_t kAtEnd = -1;
constexpr int32_t kAllPages = 0x7000;

[[nodiscard]] int16_t PIXMENVNEW(EnvironmentHandle& environment);
void PIXMENVFREE(EnvironmentHandle environment);

[[nodiscard]] int16_t PIXMFILENEW(EnvironmentHandle environment, FileHandle& file);
[[nodiscard]] int16_t PIXMFILESET(FileHandle file, uint16_t attribute, const char* path);

[[nodiscard]] int16_t PIXMDOCNEW(EnvironmentHandle environment, DocumentHandle& document);
/// Opens the file. Its handle is used up, whether that succeeds or not.
[[nodiscard]] int16_t PIXMDOCADDFILE(DocumentHandle document, FileHandle file, int16_t position, int32_t pages);
[[nodiscard]] int16_t PIXMDOCPAGECOUNT(DocumentHandle document);
void PIXMDOCFREE(DocumentHandle document);

/// The tags of the document's file, of which there is one here: its format.
[[nodiscard]] int16_t PIXMDOCLOCKPIXIF(DocumentHandle document, int16_t fileIndex, TagSetHandle& tags);
int16_t GetTagSetValue(TagSetHandle tags, uint16_t tag, int32_t& value);
void PIXMDOCUNLOCKPIXIF(DocumentHandle document, int16_t fileIndex, TagSetHandle tags);

[[nodiscard]] int16_t PIXMVIEWNEW(EnvironmentHandle environment, ViewHandle& view);
int16_t PIXMVIEWSET(ViewHandle view, uint16_t attribute, DocumentHandle document);
/// A damaged page locks too. It fails where its image is used, and the driver that uses it can tell what is wrong.
[[nodiscard]] int16_t PIXMVIEWPAGELOCK(ViewHandle view, int16_t page, ImageHandle& image);
int16_t PIXMVIEWPAGEUNLOCK(ViewHandle view, int16_t page);
void PIXMVIEWFREE(ViewHandle view);

}  // namespace kit
