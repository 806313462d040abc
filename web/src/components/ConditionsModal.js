// Kept at this path for the modules and documents that name it; the code lives in ./conditions/ConditionsModal.js.
export * from "./conditions/ConditionsModal.js";
export { default } from "./conditions/ConditionsModal.js";
