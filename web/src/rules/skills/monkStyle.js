// The Monk's free unarmed style: which skills only work while the character wears no armour,
// holds no weapon and carries no shield.

const FREE_STYLE_SKILL_IDS = new Set([
  "monk_martial_arts",
  "monk_arrow_catch",
  "monk_cloud_step",
  "monk_crimson_crane_fist",
  "monk_disarm",
  "monk_dragon_wave",
  "monk_illusion_demon_fist",
  "monk_mongoose_swiftness",
  "monk_prescience",
  "monk_pressure_points",
  "monk_razor_hat",
  "monk_snake_bite_fist",
  "monk_strike_barrage",
  "monk_sun_and_moon",
  "monk_sweep_kick",
  "monk_vibrating_palm",
  "monk_whirlwind_blade_kicks",
  "monk_wind_slash",
]);

const FREE_STYLE_SKILL_NAMES = new Set(["fist of stillness", "phoenix punch"]);

// Owned skills carry instance ids, so the rules text is what normally identifies them.
const FREE_STYLE_PHRASES = [
  "not wearing armor, wielding a weapon, or carrying a shield",
  "not wear armor, wielding a weapon, or carrying a shield",
  "wear no armor, wield no weapons, and carry no shield",
  "unarmed and unarmored",
  "unarmored and unarmed",
  "while unarmored",
];

/**
 * True when the skill needs the free unarmed style.
 * @param {{id?: string, name?: string, description?: string}} skill
 */
export function skillRequiresFreeMonkStyle(skill) {
  if (FREE_STYLE_SKILL_IDS.has(skill?.id)) return true;
  if (FREE_STYLE_SKILL_NAMES.has(String(skill?.name ?? "").trim().toLowerCase())) return true;
  const text = String(skill?.description ?? "").toLowerCase();
  return FREE_STYLE_PHRASES.some((phrase) => text.includes(phrase));
}
