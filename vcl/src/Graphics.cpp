#include "vcl/Graphics.h"

#include <utility>

namespace {

std::vector<std::pair<String, TPicture::TGraphicFactory>>& graphicClasses()
{
    static std::vector<std::pair<String, TPicture::TGraphicFactory>> classes;
    return classes;
}

std::unique_ptr<TGraphic> createGraphic(const String& className)
{
    for (const auto& [name, create] : graphicClasses())
        if (name == className)
            return create();
    throw Exception("Класс изображения «" + className + "» не найден.");
}

} // namespace

const std::vector<unsigned char>& TGraphic::Encoded() const
{
    static const std::vector<unsigned char> none;
    return none;
}

void TPicture::RegisterGraphicClass(const String& ClassName, TGraphicFactory Create)
{
    for (auto& [name, create] : graphicClasses()) {
        if (name == ClassName) {
            create = Create;
            return;
        }
    }
    graphicClasses().emplace_back(ClassName, Create);
}

void TPicture::ReadData(const std::vector<unsigned char>& Data)
{
    if (Data.empty() || Data.size() < 1u + Data[0])
        throw Exception("Данные изображения не содержат имени его класса.");
    const String className(Data.begin() + 1, Data.begin() + 1 + Data[0]);
    std::unique_ptr<TGraphic> graphic = createGraphic(className);
    const std::size_t offset = 1u + Data[0];
    const std::size_t used = graphic->ReadData(Data.data() + offset, Data.size() - offset);
    if (offset + used != Data.size())
        throw Exception("После данных изображения " + className + " лишние байты: " +
                        std::to_string(Data.size() - offset - used) + ".");
    graphic_ = std::move(graphic);
}
