// Kept at this path for the modules and documents that name it; the code lives in ../rules/items/equipmentEffectLifecycle.js.
export * from "../rules/items/equipmentEffectLifecycle.js";
