#pragma once
// The convention every dialog follows: a static CreateAndPop builds the dialog from its
// template (CreateFromTemplate), initialises it and calls Popup; Close takes it off the
// dialog stack by its node; button handlers play "button", close, then run the caller's
// callback (CloseThen, which takes the callback out of the dialog before it goes).
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

namespace vorbel {

class Dialog : public engine::Component {
public:
    // On the dialog stack, with the opening animation unless the dialog opens still.
    void Popup();
    // Takes the dialog off the stack. A dialog with a close or end action overrides it to
    // run that action, so the action runs however the dialog is closed (its close button,
    // the back key, OK).
    virtual void Close();
    // The back key on the top dialog: closes it, unless the dialog has a better answer
    // (a dialog that must lead somewhere goes there, as its main button would).
    virtual void OnBack() { Close(); }

protected:
    // Dialogs that animate themselves (or must not move) open with "withoutAnim".
    virtual bool OpensStill() const { return false; }
    // Plays "button", closes the dialog, then runs then (moved out first: closing
    // destroys this component).
    void CloseThen(std::function<void()> then);

    // Builds the template at path ("Prefabs/NoticeView") and returns its T component;
    // null, with a log line, when the template or the component is missing.
    template <class T>
    static T* CreateFromTemplate(const std::string& path) {
        const engine::Template* t = engine::TemplateLibrary::Get().Load(path);
        engine::Node* node = t ? t->Instantiate() : nullptr;
        T* dialog = node ? node->GetComponent<T>() : nullptr;
        if (!dialog) {
            // A template that did not load has said why already.
            if (t) engine::Log::Error("dialog template " + path + " cannot be built");
            if (node) engine::Node::DestroyImmediate(node);
        }
        return dialog;
    }
};

}  // namespace vorbel
