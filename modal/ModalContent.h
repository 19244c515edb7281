#pragma once
// What a dialog shows. Each kind of dialog expects its own subclass and tells it apart at run
// time; the generic dialog takes a title and a body.

#include <string>

namespace Halvern::UI::Modal {

class ModalContentBase {
public:
    ModalContentBase() = default;
    virtual ~ModalContentBase() = default;
};

class GenericModalContent : public ModalContentBase {
public:
    GenericModalContent() = default;

    const std::string& Title() const { return m_Title; }
    void SetTitle(std::string title) { m_Title = std::move(title); }

    const std::string& Body() const { return m_Body; }
    void SetBody(std::string body) { m_Body = std::move(body); }

private:
    std::string m_Title;
    std::string m_Body;
};

}  // namespace Halvern::UI::Modal
