// Mindforged "Harmonious crafts" decides whether the Monk's unarmed style holds, which Defense
// reads, so the rule sits beside it in ../core/rulesEngine.js.
export { blocksMonkAttackStyle, blocksMonkStyle, hasHarmoniousCrafts } from "../core/rulesEngine.js";
