#pragma once
// Base of the game's one-instance behaviours that must outlive scene loads (GameConfiguration
// and the like). The first instance created registers itself and is kept alive across scene
// loads; later ones are left to go with their scene. Other code reaches the registered one
// through `T::Instance()`, which finds or makes one when none is registered.
//
// T derives as `class T : public Singleton<T>` and supplies `static const char* typeName()`, its
// registered class name, used to name a made object and to tag the log lines.

#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// One-instance behaviour base that survives scene loads; one set of statics per concrete T.
template <class T>
class Singleton : public engine::Behaviour {
 public:
  /// The registered instance: searched in the loaded scenes, else made on a new object named
  /// after T. Null (and logged) once the application has quit or when no runtime is running.
  static T* Instance();
  /// True while an instance is registered and its object lives.
  static bool HasInstance() { return static_cast<bool>(instance); }
  /// The opposite of `HasInstance`.
  static bool IsDestroyed() { return !HasInstance(); }

  /// Registers the shared statics of T (`instance`, `applicationIsQuitting`) and `Instance`,
  /// `HasInstance`, `IsDestroyed` as read-only static properties and as static operations; T's
  /// own `registerType` calls it.
  static void registerSingleton(engine::TypeBuilder<T>& t);
  /// Forgets the instance and the quit flag, so a test can start a fresh runtime after a quit.
  static void resetForTests() {
    instance.reset();
    applicationIsQuitting = false;
  }

 protected:
  Singleton() = default;
  /// Copies configuration only; a copy is registered (or not) by its own creation hook.
  Singleton(const Singleton& other) = default;

  /// Registers the first instance and moves its scene object into the persistent scene.
  void onCreate() override;
  /// Clears the registration and refuses every later `Instance` request of this run.
  void onApplicationQuit() override;

  // A handle rather than a pointer: once the registered object is gone the handle reads empty,
  // so `Instance` searches or makes a new one instead of handing out a dead object.
  static inline engine::Handle<T> instance;
  /// Set by the application-quit hook; from then on no instance is handed out.
  static inline bool applicationIsQuitting = false;
};

template <class T>
T* Singleton<T>::Instance() {
  const std::string name = T::typeName();
  if (applicationIsQuitting) {
    engine::log(name +
                " [Vux.Singleton] is already destroyed. Returning null. Please check HasInstance "
                "first before accessing instance in destructor.");
    return nullptr;
  }
  if (!instance) {
    engine::Runtime* runtime = engine::Runtime::current();
    if (!runtime) {
      engine::log(name + " [Vux.Singleton] no runtime is running; no instance is handed out.");
      return nullptr;
    }
    if (T* found = runtime->findObjectOfType<T>()) {
      instance = found;
    } else {
      engine::GameObject& object = runtime->createObject(name);
      // On the new (active) object the creation hook runs at once and registers it.
      T& made = object.template addComponent<T>();
      if (!instance) instance = &made;
    }
  }
  return instance.get();
}

template <class T>
void Singleton<T>::onCreate() {
  if (instance) return;
  instance = static_cast<T*>(this);
  runtime().dontDestroyOnLoad(&gameObject());
}

template <class T>
void Singleton<T>::onApplicationQuit() {
  instance.reset();
  applicationIsQuitting = true;
  engine::log(std::string(T::typeName()) +
              " [Vux.Singleton] instance destroyed by the application quit event.");
}

template <class T>
void Singleton<T>::registerSingleton(engine::TypeBuilder<T>& t) {
  t.staticField("instance", &instance);
  t.staticField("applicationIsQuitting", &applicationIsQuitting);
  t.published(&instance);
  // Readable as properties (`GameConfiguration.HasInstance`) and callable as operations.
  t.staticReadOnly("Instance", &Singleton<T>::Instance);
  t.staticReadOnly("HasInstance", &Singleton<T>::HasInstance);
  t.staticReadOnly("IsDestroyed", &Singleton<T>::IsDestroyed);
  t.staticOperation("Instance", &Singleton<T>::Instance);
  t.staticOperation("HasInstance", &Singleton<T>::HasInstance);
  t.staticOperation("IsDestroyed", &Singleton<T>::IsDestroyed);
}

}  // namespace game
