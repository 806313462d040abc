// Damage tags shown on the sheet ("DMG: " + tag) for each skill that deals damage.

// Keyed by the skill name in lower case; a skill may offer several damage types.
const DAMAGE_TAGS_BY_SKILL = {
  // Cleric
  "banish undead": ["True"],
  "cure wounds": ["True (vs undead)"],
  "grave's touch": ["True (vs living)"],
  "holy weapon": ["Silver"],
  "ice prison": ["Cold"],
  lightning: ["Lightning"],
  "safe haven": ["True"],
  smite: ["True"],
  swarm: ["True"],
  // Monk
  "martial arts": ["Silver"],
  "dragon wave": ["Silver", "Silver/Acid", "Silver/Cold", "Silver/Chaos", "Silver/Fire", "Silver/Lightning"],
  "elemental aura": ["Acid", "Cold", "Chaos", "Fire", "Lightning"],
  "razor hat": ["Normal"],
  "vibrating palm": ["True"],
  "wind slash": ["Silver"],
  // Tinker
  "area functions": ["True"],
  "acid functions": ["Acid", "Normal/Acid"],
  "cold functions": ["Cold", "Normal/Cold"],
  "fire functions": ["Fire", "Normal/Fire"],
  "lightning functions": ["Lightning", "Normal/Lightning"],
  "lumberjack functions": ["Normal"],
  "mad-genius functions": ["True"],
  "mine functions": ["Fire"],
  "power functions": ["Silver/Fire"],
  // Warlock
  shadowbolt: ["Chaos"],
  "blood funnel": ["True (self)"],
  "blood link": ["True (follower)"],
  "blood tap": ["True (self)"],
  firebolt: ["Fire"],
  masochism: ["True (self)"],
  "mortal coil": ["True"],
  "poison cloud": ["Chaos"],
  "shadowfire blast": ["Chaos/Fire"],
  shadowsting: ["Chaos"],
  "siphon blood": ["True"],
  "wreath of the evenfall": ["True"],
  // Wizard
  "magic dart": ["True"],
  "acid arrow": ["Acid"],
  "dragon's breath": ["Acid", "Cold", "Fire", "Lightning"],
  "drain life": ["True"],
  "elemental bolt": ["Acid", "Cold", "Fire", "Lightning"],
  "elemental volley": ["Acid", "Cold", "Fire", "Lightning"],
  fireball: ["Fire"],
  "magic armor": ["True (retaliation)"],
  "magic weapon": ["Silver", "Silver/Acid", "Silver/Cold", "Silver/Fire", "Silver/Lightning"],
};
Object.values(DAMAGE_TAGS_BY_SKILL).forEach(Object.freeze);
Object.freeze(DAMAGE_TAGS_BY_SKILL);

/** The read-only table itself, for screens that list every damaging skill. */
export const SKILL_DAMAGE_TAGS = DAMAGE_TAGS_BY_SKILL;

/**
 * The damage tags of a skill entry. A fixed `damageType` (a racial bolt bound to one element)
 * is the only tag; otherwise the table decides by lower-case name; unlisted skills have none.
 * @param {{name?: string, damageType?: string}} skill
 * @returns {string[]} a new array the caller may keep
 */
export function getSkillDamageTags(skill) {
  if (skill === null || typeof skill !== "object") {
    throw new TypeError("getSkillDamageTags expects a skill entry (an object with a name).");
  }
  if (typeof skill.damageType === "string" && skill.damageType !== "") return [skill.damageType];
  if (typeof skill.name !== "string") return [];
  const key = skill.name.toLowerCase();
  return Object.hasOwn(DAMAGE_TAGS_BY_SKILL, key) ? [...DAMAGE_TAGS_BY_SKILL[key]] : [];
}
