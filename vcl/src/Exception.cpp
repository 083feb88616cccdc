#include "vcl/SysUtils.h"

#include <utility>

Exception::Exception(String Message)
    : message_(std::move(Message))
{
}
