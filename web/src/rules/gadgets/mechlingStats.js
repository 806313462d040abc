// The mechling's stats for a choice of upgrades and name, as the gadget screens preview them.
import { isRecord } from "../core/records.js";
import { syncAutomaticFollowers } from "../followers/automaticFollowers.js";

/**
 * The mechling's stats (HP, Defense, attack values, Silver flags) for these upgrades and name,
 * worked out by the follower sync's own mechling rules.
 */
export function computeMechlingStats(character, upgrades, customName) {
  const base = isRecord(character) ? character : {};
  const classLevels = { ...(isRecord(base.classLevels) ? base.classLevels : {}) };
  if (!(Number(classLevels.Tinker) > 0)) classLevels.Tinker = 1;
  const record = { ...(isRecord(base.mechling) ? base.mechling : {}) };
  if (Array.isArray(upgrades)) record.upgrades = upgrades;
  if (customName !== undefined && customName !== null) record.name = customName;
  const { mechling } = syncAutomaticFollowers({
    ...base,
    classLevels,
    mechling: record,
    followers: [],
    dismissedFollowerIds: [],
    gadgets: [],
  });
  return {
    name: mechling.name,
    upgrades: mechling.upgrades,
    maxHp: mechling.maxHp,
    defense: mechling.defense,
    meleeAttack: mechling.meleeAttack,
    rangedAttack: mechling.rangedAttack ?? null,
    dealsSilverM: Boolean(mechling.dealsSilverM),
    dealsSilverR: Boolean(mechling.dealsSilverR),
  };
}
