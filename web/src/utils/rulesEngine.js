// Kept at this path for the modules and documents that name it; the code lives in ../rules/core/rulesEngine.js.
export * from "../rules/core/rulesEngine.js";
