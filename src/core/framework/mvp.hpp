// Model, view and presenter: the three parts of every widget, and the order in which one is built and redrawn.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"

#include <memory>
#include <utility>

namespace velmora {

template <class T>
class Model {
public:
    explicit Model(T initialData = {}) : _data(std::move(initialData)) {}

    T& Data() { return _data; }
    const T& Data() const { return _data; }

    // Always redraws, even when nothing differs.
    void UpdateData(T newData) {
        _data = std::move(newData);
        UpdateData();
    }
    // After changing Data() in place.
    void UpdateData() { OnDataChanged(_data); }
    void ClearListeners() { OnDataChanged.Clear(); }

    Event<const T&> OnDataChanged;

private:
    T _data;
};

struct ViewEvents {
    Event<> OnShown;
    Event<> OnHidden;
};

// What all views share, whatever their data.
class ViewBase : public Component {
public:
    using Component::Component;

    // Whether it was last shown or hidden; false until either.
    bool IsActive() const { return _isActive; }
    void Show();
    void Hide();
    virtual void SetActiveness(bool isActive) { Object().SetActive(isActive); }

    // An error in OnInit is logged, so that the widget is still drawn.
    void Initialize();
    // OnDeInit runs once, whichever of these comes first.
    void DeInitialize();
    bool IsDeinitialized() const { return _isDeinitialized; }
    void OnDestroy() override { DeInitialize(); }

    ViewEvents Events;

protected:
    virtual void OnInit() {}
    virtual void OnDeInit() {}
    virtual void OnShow() { SetActiveness(true); }
    virtual void OnHide();

    // Off for a view that deactivates itself, after a fade for example.
    bool _autoHandleActiveness = true;

private:
    bool _isActive = false;
    bool _isDeinitialized = false;
};

template <class T>
class BaseView : public ViewBase {
public:
    using ViewBase::ViewBase;

    virtual void UpdateDisplay(const T& data) = 0;
};

// The view has run OnInit and drawn the data once before a deriving presenter's constructor begins.
template <class T, class ViewType = BaseView<T>>
class Presenter : public Owner {
public:
    Presenter(std::shared_ptr<Model<T>> model, ViewType& view) {
        AttachModel(std::move(model));
        AttachView(view);
    }
    // With a model of its own.
    Presenter(T initialData, ViewType& view) : Presenter(std::make_shared<Model<T>>(std::move(initialData)), view) {}

    Model<T>& GetModel() const { return *_model; }
    T& Data() const { return _model->Data(); }
    ViewType& View() const { return *_view; }

    void AttachModel(std::shared_ptr<Model<T>> model) {
        _model = std::move(model);
        _modelChanged = _model->OnDataChanged.Subscribe([this] { Redraw(); });
        Redraw();
    }
    void AttachView(ViewType& view) {
        _view = view;
        view.Initialize();
        Redraw();
    }
    void Detach() { _modelChanged.Reset(); }
    void Deinitialize() {
        View().DeInitialize();
        _model->ClearListeners();
    }

private:
    void Redraw() {
        if (BaseView<T>* view = _view.Get())
            view->UpdateDisplay(_model->Data());
    }

    std::shared_ptr<Model<T>> _model;
    Handle<ViewType> _view;
    Subscription _modelChanged;
};

} // namespace velmora
