// Kept at this path for the modules and documents that name it; the follower rules live in
// ../rules/followers/, one module per kind of follower.
export { calculateEvenfallServantHp, getEvenfallServantStats } from "../rules/followers/evenfallServants.js";
export {
  COMMON_TYPE_IMMUNITIES,
  EVENFALL_SERVANT_ID_PREFIX,
  EVENFALL_SERVANT_TYPES,
  FOLLOWER_TYPES,
  MECHLING_FOLLOWER_ID,
  WOLF_FOLLOWER_ID,
  createFollower,
  isCharacterTinker,
  isCharacterWarlock,
} from "../rules/followers/followerRecord.js";
export { syncAutomaticFollowers } from "../rules/followers/automaticFollowers.js";
export { getFollowerAndSummonableStatBlocks } from "../rules/followers/statBlocks.js";
export { EVENFALL_WARD_CONDITIONS, applyEvenfallWard } from "../rules/followers/evenfallWard.js";
export { tae, tar, td, tk, tsa, tt } from "../rules/gadgets/shieldsAndElements.js";
