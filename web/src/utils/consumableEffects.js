// Kept at this path for the modules and documents that name it; the code lives in ../rules/items/consumableEffects.js.
export * from "../rules/items/consumableEffects.js";
