#include "platform/kit/pipe.h"

#include <string>

namespace kit {

Pipe::Pipe(std::string_view text) {
    for (size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|')) {
        converters_.push_back(ConverterNamed(text.substr(0, bar)));
        text.remove_prefix(bar + 1);
    }
    if (text != "PIXFPACK") throw Error(kUnknownDriver);
}

void Pipe::Run(CodedPage page, const PackagerTags& tags) const {
    for (const Converter& converter : converters_) {
        if (page.compression != converter.input) {
            throw Error(kWrongData,
                        std::string(converter.name) + " got compression " + std::to_string(page.compression));
        }
        page.data = converter.convert(page);
        page.compression = converter.output;
    }
    Package(std::move(page), tags);
}

}  // namespace kit
