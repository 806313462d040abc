// Kept at this path for the modules and documents that name it; the code lives in ./dice/DiceRollerModal.js.
export * from "./dice/DiceRollerModal.js";
export { default } from "./dice/DiceRollerModal.js";
