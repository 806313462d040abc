// The six attributes, in the order every screen lists them.
export const ATTRIBUTE_CODES = Object.freeze(["STR", "DEX", "CON", "INT", "WIS", "CHA"]);

export const ATTRIBUTE_FULL_NAMES = Object.freeze({
  STR: "Strength",
  DEX: "Dexterity",
  CON: "Constitution",
  INT: "Intelligence",
  WIS: "Wisdom",
  CHA: "Charisma",
});
