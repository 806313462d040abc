// Kept at this path for the modules and documents that name it. The screen lives in
// ./levelUp/LevelUpModal.js; the monk skill functions offered beside it are rules.
export * from "./levelUp/LevelUpModal.js";
export { default } from "./levelUp/LevelUpModal.js";
export { monkRestFocus, skillRequiresFreeMonkStyle } from "../rules/skills/monk.js";
