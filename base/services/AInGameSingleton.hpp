#pragma once

#include <memory>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/TypeName.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/task/Awaitables.hpp"

namespace quillrun {

// The base of every scene service: the first live instance of T registers itself as
// T's Instance when it joins its object and finishes an asynchronous initialisation that
// others await with WaitInitialization(). A later instance of T while one is alive stays
// unregistered and says so at its start step.
template <typename T>
class AInGameSingleton : public engine::Component {
public:
    // False: the service's object survives scene changes. Set per service in scene data.
    bool ShouldDestroyOnLoad = true;
    // Completes with 0 when initialised; empty on an instance that did not register.
    engine::Task<int> Initialized;
    std::shared_ptr<engine::TaskCompletionSource<int>> InitializedCompletion;

    // The registered live instance, or null.
    static T* Instance() { return instance_.Get(); }
    // The object carrying the service (written at each instance's creation step).
    static engine::GameObject* SceneObject() { return sceneObject_.Get(); }
    static engine::Transform* Transform() {
        auto* object = sceneObject_.Get();
        return object ? &object->transform() : nullptr;
    }

    // The registered instance once it has initialised; fails at once if none is registered.
    static engine::Task<engine::Ref<T>> WaitInitialization() {
        T* instance = Instance();
        if (!instance) {
            return engine::FromException<engine::Ref<T>>(std::make_exception_ptr(
                std::runtime_error(engine::TypeNameOf<T>() + " > InGameSingleton : Instance is null")));
        }
        return instance->WaitInit();
    }
    // This instance once it has initialised (never, for an unregistered one).
    engine::Task<engine::Ref<T>> WaitInit() {
        auto self = engine::Ref<T>::FromObject(*this);
        if (!Initialized.Valid()) return engine::TaskCompletionSource<engine::Ref<T>>().Task();
        return AfterInitialized(self, Initialized);
    }

    void Fields(engine::FieldVisitor& visitor) override {
        visitor.Field("ShouldDestroyOnLoad", ShouldDestroyOnLoad);
    }

protected:
    AInGameSingleton() {
        // Construction step; a handle, not a pointer cast, since T is not built yet.
        if (Instance()) return;
        instance_ = engine::Ref<T>::FromObject(*this);
        InitializedCompletion = std::make_shared<engine::TaskCompletionSource<int>>();
        Initialized = InitializedCompletion->Task();
        onInstanceCreatedPending_ = true;
    }

    virtual void OnInstanceCreated() {}
    virtual engine::Task<void> Initialize() { return engine::CompletedTask(); }
    virtual void BeforeInitialize() {}

    // Virtual calls reach T only once T is built, so the "right after registering" hook
    // runs when the instance joins its object.
    void OnAttached() override {
        if (!onInstanceCreatedPending_) return;
        onInstanceCreatedPending_ = false;
        OnInstanceCreated();
    }

    // Creation step; a service with its own replaces it.
    void OnCreate() override {
        sceneObject_ = engine::Ref<engine::GameObject>(gameObject());
        if (!ShouldDestroyOnLoad) engine::GameObject::DontDestroyOnLoad(gameObject());
        BeforeInitialize();
    }

    // Start step; a service with its own replaces it (and so never initialises). The step
    // is a routine of the service: it ends, unresumed, if the service goes away first.
    void Start() override {
        (void)StartRoutine([this]() -> engine::Task<void> { co_await StartStep(); });
    }

private:
    engine::Task<void> StartStep() {
        // A failed initialisation reaches those who wait for it, so none waits for ever.
        std::exception_ptr failure;
        try {
            co_await Initialize();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (InitializedCompletion) InitializedCompletion->TrySetException(failure);
            std::rethrow_exception(failure);
        }
        if (InitializedCompletion) {
            InitializedCompletion->TrySetResult(0);
        } else {
            engine::Log::Error(engine::TypeNameOf<T>() + " > InGameSingleton : InitializedCompletion is null");
        }
    }

    static engine::Task<engine::Ref<T>> AfterInitialized(engine::Ref<T> self, engine::Task<int> initialized) {
        co_await initialized;
        co_return self;
    }

    bool onInstanceCreatedPending_ = false;
    static inline engine::Ref<T> instance_;
    static inline engine::Ref<engine::GameObject> sceneObject_;
};

}  // namespace quillrun
