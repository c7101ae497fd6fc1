/*
 * Gives the kit's tests a scratch directory, a shell that works in it, and the pages of its image
 * files as pictures that can be compared.
 */
#pragma once

#include <gmock/gmock.h>

#include "platform/kit/core/scaling.h"
#include "platform/kit/files/readers.h"
#include "tests/support/picture.h"
#include "tests/support/scratch.h"
#include "tests/support/shell.h"

namespace kit {

using support::Picture;

class KitTest : public testing::Test {
protected:
    /// Runs shell commands in the test's directory.
    std::string Shell(const std::string& commands) const {
        // The brackets make the redirection cover all the commands, not just the last one.
        return support::OutputOf("cd " + directory_.path() + " && (" + commands + ") 2>/dev/null");
    }

    Page OpenPage(std::string_view name, size_t index = 0) const {
        return OpenImageFile(directory_.PathOf(name)).openPage(index);
    }

    static Picture Render(const Page& page, Size size) {
        // A raw PBM has one bit per pixel and whole bytes per row, so the rendered bits can follow
        // the header unchanged.
        const std::string header = "P4 " + std::to_string(size.width()) + ' ' + std::to_string(size.height()) + '\n';
        return Picture::AllFromPbm(header + std::string(formats::AsText(RenderPage(page, size, size).bits))).front();
    }

    Picture Read(std::string_view name, size_t index = 0) const {
        const Page page = OpenPage(name, index);
        return Render(page, page.size);
    }

    support::ScratchDirectory directory_;
};

}  // namespace kit
