#include "platform/kit/input_filter.h"

#include "platform/kit/files/readers.h"

namespace kit {

void InputFilter::OpenSource(const char* request, uint32_t) {
    file_.reset();
    if (request == nullptr || *request != ',') throw Error(kBadRequest, "no file is named");
    file_ = OpenImageFile(request + 1);
}

bool InputFilter::Serve(const Request& request) {
    if (request.message == Message::Connect && request.value == 0) {
        file_.reset();
        return true;
    }
    if (request.message != Message::Get || request.tag != tag::kFileFormat || !file_) return false;
    request.Target<int32_t>() = FileFormatValue(file_->format);
    return true;
}

}  // namespace kit
