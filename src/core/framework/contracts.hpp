// The life-cycle contracts that start-up and the owners of characters, machines and panels call.
#pragma once

#include "engine/tasks/task.hpp"

namespace velmora {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class IAsyncInitializable {
public:
    virtual ~IAsyncInitializable() = default;
    virtual Task<> Initialize() = 0;
};

class IVelmDisposable {
public:
    virtual ~IVelmDisposable() = default;
    virtual void Dispose() = 0;
};

class IService {
public:
    virtual ~IService() = default;
    virtual void Initialize() {}
    virtual void Dispose() {}
};

} // namespace velmora
