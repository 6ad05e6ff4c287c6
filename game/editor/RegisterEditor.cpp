/*
 * Binds component classes to the engine's registry by string name, so that templates can name a
 * class, fill its fields and attach its handlers. Each block pairs strings with member pointers.
 * The compiler checks the pointer but not the string: a member renamed in C++ can keep its old
 * string, while a changed string has to be changed in the templates that use it too. The bindings
 * must be in place before a template that relies on them is built.
 */
#include "game/editor/RegisterEditor.h"

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Template.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/editor/DynamicEditorComponent.h"
#include "game/editor/EditorComponent.h"
#include "game/editor/EditorScene.h"
#include "game/editor/ElementItemComponent.h"
#include "game/editor/GravityEditorComponent.h"
#include "game/editor/InputNameComponent.h"
#include "game/editor/VorbelEditorScene.h"
#include "game/editor/VorbelTryFailComponent.h"
#include "game/editor/VorbelTrySuccessComponent.h"
#include "game/gameplay/ElementComponent.h"

namespace vorbel {

void RegisterEditorComponents() {
    auto& r = engine::ComponentRegistry::Get();

    // This class comes from the gameplay folder, yet its name is bound here along with the
    // editor's own. Its gravity flag is the one field a template can set through this entry.
    r.Register<ElementComponent>("ElementComponent").Field("gravity", &ElementComponent::gravity);
    // The enum is read by hand so that its range can be checked: 2 gives Vertical, while 4 or a
    // quoted "2" returns false and leaves direction as it was. The bound of 3 is the last
    // MoveDirection value, so a new direction needs it raised. Without the check, a stray number
    // would match no case in the switch of editor_geometry::Resize.
    r.Register<GridDirection>("GridDirection")
        .Custom("direction", [](GridDirection& g, const engine::Json& j, engine::TemplateContext&) {
            if (!j.is_number_integer()) return false;
            const int v = j.get<int>();
            if (v < 0 || v > 3) return false;
            g.direction = static_cast<MoveDirection>(v);
            return true;
        });

    using E = EditorComponent;
    // These are the fixed parts of the handles. The selected piece has no entry, as it changes at
    // run time and is handed to InitTarget; grids and arrows have none either.
    r.Register<E>("EditorComponent")
        .Field("content", &E::content)
        .Field("ndScale", &E::ndScale)
        .Field("ndCenterScale", &E::ndCenterScale)
        .Field("ndArrows", &E::ndArrows)
        .Field("ndFrame", &E::ndFrame)
        .Field("ndButtons", &E::ndButtons)
        .Handler("DeleteClicked", &E::DeleteClicked)
        .Handler("CopyClicked", &E::CopyClicked)
        .Handler("DynamicEditorClicked", &E::DynamicEditorClicked);

    using S = VorbelEditorScene;
    r.Register<S>("VorbelEditorScene")
        .Field("ndLevel", &S::ndLevel)
        .Field("ndHandleLayer", &S::ndHandleLayer)
        .Field("ndDotView", &S::ndDotView)
        .Field("ndAimview", &S::ndAimview)
        .Field("ndGameView", &S::ndGameView)
        .Field("ndTry", &S::ndTry)
        .Field("ndBack", &S::ndBack)
        .Field("ndRefresh", &S::ndRefresh)
        .Field("ndTrail", &S::ndTrail)
        .Field("ndPlayer", &S::ndPlayer)
        .Field("ndSuccessEffect", &S::ndSuccessEffect)
        .Field("ndLeftTopUI", &S::ndLeftTopUI)
        .Field("ndRightTopUI", &S::ndRightTopUI)
        .Field("ndTitle", &S::ndTitle)
        .Field("mLoopListView", &S::mLoopListView)
        .Field("lblCount", &S::lblCount)
        .Field("ndUndo", &S::ndUndo)
        .Field("ndRedo", &S::ndRedo)
        .Field("ndSnap", &S::ndSnap)
        .Field("ndSnapOn", &S::ndSnapOn)
        .Field("ndGuides", &S::ndGuides)
        .Handler("BackClicked", &S::BackClicked)
        .Handler("TryClicked", &S::TryClicked)
        .Handler("RefreshClicked", &S::RefreshClicked)
        .Handler("UndoClicked", &S::UndoClicked)
        .Handler("RedoClicked", &S::RedoClicked)
        .Handler("SnapClicked", &S::SnapClicked);

    using I = ElementItemComponent;
    // The element's config is not bound, because one entry template serves different elements and
    // Init takes the record for each.
    r.Register<I>("ElementItemComponent")
        .Field("image", &I::image)
        .Field("lblName", &I::lblName)
        .Handler("ElementClicked", &I::ElementClicked);

    using D = DynamicEditorComponent;
    // Each slider goes with a label and a change handler of the same stem, such as
    // sliderMoveSpeed, lblMoveSpeed and OnMoveSpeedChanged, so a new slider needs three entries
    // here.
    r.Register<D>("DynamicEditorComponent")
        .Field("toggleUp", &D::toggleUp)
        .Field("toggleDown", &D::toggleDown)
        .Field("toggleLeft", &D::toggleLeft)
        .Field("toggleRight", &D::toggleRight)
        .Field("sliderRotationSpeed", &D::sliderRotationSpeed)
        .Field("sliderMoveDistance", &D::sliderMoveDistance)
        .Field("sliderMoveSpeed", &D::sliderMoveSpeed)
        .Field("lblRotationSpeed", &D::lblRotationSpeed)
        .Field("lblMoveDistance", &D::lblMoveDistance)
        .Field("lblMoveSpeed", &D::lblMoveSpeed)
        .Handler("OnRotationSpeedChanged", &D::OnRotationSpeedChanged)
        .Handler("OnMoveDistanceChanged", &D::OnMoveDistanceChanged)
        .Handler("OnMoveSpeedChanged", &D::OnMoveSpeedChanged)
        .Handler("OkClicked", &D::OkClicked)
        .Handler("CloseClicked", &D::CloseClicked);

    using G = GravityEditorComponent;
    // The gravity value and the close callback come through Init when the dialog is created, so
    // just its two toggles are bound.
    r.Register<G>("GravityEditorComponent")
        .Field("toggleOn", &G::toggleOn)
        .Field("toggleOff", &G::toggleOff)
        .Handler("OkClicked", &G::OkClicked)
        .Handler("CloseClicked", &G::CloseClicked);

    using W = VorbelTrySuccessComponent;
    // The close handler of both try dialogs is named OnCloseClicked, where the other dialogs here
    // use CloseClicked; a close button copied between their templates needs its handler name
    // changed.
    r.Register<W>("VorbelTrySuccessComponent")
        .Field("ndUpload", &W::ndUpload)
        .Field("ndNotUpload", &W::ndNotUpload)
        .Field("lblTips", &W::lblTips)
        .Handler("UploadClicked", &W::UploadClicked)
        .Handler("ContinueClicked", &W::ContinueClicked)
        .Handler("OnCloseClicked", &W::OnCloseClicked);

    using F = VorbelTryFailComponent;
    r.Register<F>("VorbelTryFailComponent")
        .Handler("RetryClicked", &F::RetryClicked)
        .Handler("ContinueClicked", &F::ContinueClicked)
        .Handler("OnCloseClicked", &F::OnCloseClicked);

    using N = InputNameComponent;
    // The back key needs no entry: OnBack is a virtual method that calls CloseClicked directly.
    r.Register<N>("InputNameComponent")
        .Field("nameInput", &N::nameInput)
        .Handler("OkClicked", &N::OkClicked)
        .Handler("CloseClicked", &N::CloseClicked);

    using X = EditorScene;
    // Start is an override of the base component and is not bound by name; OnEditor is, so that a
    // control in the template can call it.
    r.Register<X>("EditorScene")
        .Field("inputField", &X::inputField)
        .Field("groupInputField", &X::groupInputField)
        .Handler("OnEditor", &X::OnEditor);
}

}  // namespace vorbel
