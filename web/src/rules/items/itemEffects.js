// Active effects sit in the bottom layer (../core/itemEffects.js): HP, Defense and every test read them.
export * from "../core/itemEffects.js";
