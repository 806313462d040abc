// Kept at this path for the modules and documents that name it. The screen lives in
// ./levelUp/LevelUpModal.js; the monk skill functions offered beside it are rules.
export * from "./levelUp/LevelUpModal.js";
export { default } from "./levelUp/LevelUpModal.js";
export { monkActionList, monkFocusEffect, monkRestFocus, skillRequiresFreeMonkStyle } from "../rules/skills/monk.js";
export { applyMonkExhaust } from "../rules/skills/monkExhaust.js";
export { monkDragonChoice, monkDragonRoll, monkVibratingRoll } from "../rules/skills/monkRolls.js";
export { monkDismissButton, monkIronDefenseControl } from "../rules/skills/monkControls.js";
