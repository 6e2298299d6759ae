#pragma once

namespace bramlo {

enum class ColorScheme { light, dark };

} // namespace bramlo
