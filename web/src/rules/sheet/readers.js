// Small readers of the numbers the sheet shows, shared by its rules.
import { storedMaxHp } from "../core/rulesEngine.js";
import { listOf } from "../core/records.js";

export function numberOr(value, fallback) {
  const n = Number(value);
  return value !== null && value !== undefined && value !== "" && Number.isFinite(n) ? n : fallback;
}

export function hasCondition(character, name) {
  return listOf(character?.activeConditions).includes(name);
}

export { storedMaxHp };
