// Necromancer "Doomsayer": a free Shadowbolt whose damage lands on the caster,
// healed back on a critical.
import { listOf } from "../core/records.js";

function clampDie(value) {
  const n = Number(value);
  if (value === null || value === undefined || value === "" || !Number.isFinite(n)) return 1;
  return Math.min(6, Math.max(1, Math.trunc(n)));
}

function numberOrZero(value) {
  const n = Number(value);
  return Number.isFinite(n) ? n : 0;
}

/**
 * Applies one Doomsayer use to the character. Dice outside 1..6 are clamped,
 * a missing die counts as 1.
 */
export function resolveDoomsayer(character, critical, damageDie, healingDie) {
  const damage = clampDie(damageDie);
  const healRoll = critical ? clampDie(healingDie) : 0;
  const healing = critical ? healRoll + 2 : 0;
  const before = Math.max(0, numberOrZero(character?.currentHp));
  const afterDamage = Math.max(0, before - damage);
  const maxHp = Math.max(0, numberOrZero(character?.maxHp));
  const afterHealing = Math.min(maxHp, afterDamage + healing);

  const conditions = listOf(character?.activeConditions);
  let activeConditions = conditions;
  if (afterHealing > 0) activeConditions = conditions.filter((c) => c !== "Dying");
  else if (!conditions.includes("Dying")) activeConditions = [...conditions, "Dying"];

  return {
    damage,
    healing,
    healRoll,
    before,
    afterDamage,
    afterHealing,
    character: { ...character, currentHp: afterHealing, activeConditions },
  };
}

function isReadyShadowbolt(skill) {
  return skill?.name === "Shadowbolt" && !skill.exhausted;
}

export function isShadowboltAvailable(character) {
  return Array.isArray(character?.skills) && character.skills.some(isReadyShadowbolt);
}

/** A failed Doomsayer test exhausts Shadowbolt; a passed one leaves the skills alone. */
export function resolveDoomsayerShadowbolt(skills, failed) {
  const list = listOf(skills);
  if (!failed) return list;
  return list.map((s) => (isReadyShadowbolt(s) ? { ...s, exhausted: true } : s));
}
