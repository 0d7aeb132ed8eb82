#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/Json.h"
#include "base/RequestParamData.h"
#include "data/Callbacks.h"
#include "data/player/ElementIndex.h"
#include "data/player/LogQueue.h"
#include "data/player/PackageStatus.h"
#include "data/player/WaiterList.h"
#include "data/player/rules/ProfileRules.h"

namespace qm {

class CacheBase;
class VDataRequestTask;
struct Reward;

// Fills the "data" of a learning record, which arrives as an empty object.
using LogFiller = std::function<void(Json& data)>;

// The data model of the current user. Screens read the service's data through it, and everything
// the pupil does is settled here at once, then queued as a learning record for the service.
//
// - Main thread only.
// - Never keep the pointer: a login or logout, which any reply can cause, replaces the instance.
// - A getter gives a null value for what is absent. Its reference points into the cache and holds
//   only until the next reply or rule changes that entry, so copy what must outlive the call.
// - A `target` is the owner of a callback; `Client::removeCallback(target)` silences it. Callbacks
//   may be empty. None is called after a reply that logged the user out.
class Player {
public:
    // Never null: with nobody logged in it is the player of user 0.
    static Player* me();

    // Only `Client` makes and destroys players.
    explicit Player(int userId);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    int userId() const { return userId_; }

    // Reads and actions (PlayerRequests.cpp, PlayerEnvelope.cpp)

    // Makes sure an entry is cached. Its key is `key`, or else the parameter values joined by "-".
    // A fresh entry answers at once (unless `force`), and only then is the result true. The
    // callback's `ok` is also true when the read failed but an older copy is cached.
    bool preload(RequestParams params, StatusCallback callback, const void* target, bool force = false,
                 const std::string& key = {});
    // Posts a signed action. The reply's items are cached before the callback runs. With
    // `syncFirst`, waiting records go first, and the action fails unsent when they cannot.
    void act(RequestParams params, ActCallback callback, const void* target, bool syncFirst = true);
    void internalAct(RequestParams params, ActCallback callback, const void* target);
    // Silences the target's callbacks. Its requests still go out and their replies still apply.
    void removeCallback(const void* target);
    // Sends the partner device's current name and avatar, when there is such an account.
    void dezoUpdate();
    // Caches and announces a reply's items. False when that logged the user out: this player is
    // then gone, and the caller must not touch it again.
    bool dealServerData(const Json& reply);
    // Whether the reply of a login, applied to the new user's empty group, would cost more than a reply may.
    static bool refusesLoginReply(const Json& reply);

    // Learning records (PlayerSync.cpp)

    // Queues a signed record; it is on disk when the call returns.
    void addLog(const std::string& type, const LogFiller& filler);
    void addLog(const std::string& type, Json data);
    // The answers of an exercise, a training or an arithmetic round are on disk from the moment they are given.
    // This queues those of a round that has not ended, as left early. So does the next round, and the next start.
    void queueOpenRound();
    bool hasSyncData();
    // Sends every waiting batch, oldest first, then calls back once. `tag` names the occasion.
    // With `force` the service is asked for fresh data even when nothing waits.
    void syncToServer(const std::string& tag, StatusCallback callback = {}, const void* target = nullptr,
                      bool force = false);

    // Cached entries (Player.cpp)

    bool hasCache(const std::string& key);
    bool isExpired(const std::string& key);
    const Json& getData(const std::string& key);
    // The entry itself. Changes stay in memory until something saves or replaces it.
    Json& editData(const std::string& key);

    const Json& getProfile();
    const Json& getItems();
    const Json& getMallItems();
    const Json& getShopingGuide();
    const Json& getGoods();
    const Json& getGoodById(int id);
    const Json& getGemProducts();
    const Json& getGemOrder();
    const Json& getGemOrderResult(int order);
    const Json& getTask();
    const Json& getCourses(int grade);
    const Json& getMCourses(int grade);
    const Json& getMCategories(int grade, int course);
    const Json& getMQuestions(int category, int page);

    // Reading a list of chapters or stages is what makes its elements known by id.
    const Json& getCategories(int grade, int course, int version);
    const Json& getProductCates(int product);
    // Also locks again the stages whose "lock_time" has passed.
    const Json& getCateStages(int category);
    bool hasCategory(int id);
    bool hasStage(int id);
    const Json& getCategory(int id);
    const Json& getStage(int id);

    // Small stores (Player.cpp)

    const Json& getRuntime(const std::string& name);
    void setRuntime(const std::string& name, Json value);

    // Progress marks that survive a restart. A missing number is -1, a missing text "".
    int getProcess(const std::string& name);
    void setProcess(const std::string& name, int value);
    std::string getProcessString(const std::string& name);
    void setProcessString(const std::string& name, const std::string& text);

    // Values that screens keep for this run only.
    bool hasSession(const std::string& name) const;
    const Json& getSession(const std::string& name) const;
    void setSession(const std::string& name, Json value);
    void removeSession(const std::string& name);

    // What the rules leave, in memory, for screens that look later.
    bool hasEvent(const std::string& name) const;
    const Json& getEvent(const std::string& name) const;
    // False, changing nothing, when the name exists and `replace` is not set.
    bool addEvent(const std::string& name, Json value, bool replace);
    void removeEvent(const std::string& name);

    // Profile (PlayerProfile.cpp)

    // The grade section, 10, 20 or 30, of the profile's grade.
    int getGradeId();
    // The section of a grade; -1 means the profile's.
    int getGradeSectionId(int grade = -1);
    // The first real grade of a section, any other id unchanged; -1 means the profile's grade.
    int getGradeRealId(int id = -1);
    LevelProgress getExpThreshold(int level, int experiences) const;
    // Adds to the cached profile and recomputes the level.
    void addProfile(int experiences, int coins, int gems, int stars, int times = 0, int finished = 0);
    // Spends one item of that type; false when none is left.
    bool useMagic(int type);
    // {"experiences", "exp_rate"}: what has gathered since the bottle was last emptied.
    Json getExpBottle();
    // Pays the bottle out and returns what it held.
    Json pickExpBottle();

    // Stage exercises (PlayerExercise.cpp, PlayerSettlement.cpp)

    // Makes sure an unplayed exam is cached. False when the callback has already run.
    bool preloadExercise(int stageId, StatusCallback callback, const void* target);
    // The current record; with `create`, a new one for the stage (null without its cached data).
    const Json& getExercise(int stageId = 0, bool create = false, const std::string& tag = {});
    // Records an answer (`isRight` 1 is right) and moves on, settling the record when that
    // completes it. False when there is no question to answer.
    bool finishExerciseQuestion(const Json& answer, int isRight);
    // Recomputes corrects, health, completion, stars and tasks from the answers.
    void calExerciseData();
    // Takes over the tasks that the stage has gained since the record was made.
    void reloadExerciseTask();
    // One second of play. Settles a timed stage that has run out of time.
    void exerciseTimeCountAdd();
    // Spends a time magic to take back the last answer.
    bool useMarktimeMagic();
    // Settles the record, once. True when it was complete and has been paid; the answers of an
    // unfinished one are only sent.
    bool finishExercise();
    void addPlays(int stageId);
    // Completes and pays the stage's video tasks that this much watching meets.
    void setVideoTime(int stageId, int seconds);

    // Training on mistakes (PlayerTraining.cpp)

    // The current record; with `create`, a new one from "revision-%d" (null without it).
    const Json& getTrain(int categoryId = 0, bool create = false);
    bool finishTrainQuestion(const Json& answer, int isRight);
    void recalTrain();
    bool finishTrain();
    void trainTimeCountAdd();
    bool useMarktimeMagicInTrain();

    // Homework (PlayerHomework.cpp)

    const Json& getHomeworks();
    const Json& getHomework(int id);
    // Adds the time spent; a new answer with a `status` other than 0 also finishes the step.
    void finishHomeworkQuest(int homeworkId, int questionId, const Json& answer, int status, std::int64_t beginTime,
                             int duration);
    void finishHomeworkVideo(int homeworkId, int knowledgeId, std::int64_t beginTime, int viewTime, bool finished);

    // Mental arithmetic (PlayerArithmetic.cpp) and phonics (PlayerPhonics.cpp)

    const Json& getKsEnergy();
    int getKsCurrentEnergy();
    const Json& getKsStages(int product);
    const Json& getKsStage(int product, int stage);
    // Makes sure an unplayed exam is cached. False when the callback has already run.
    bool preloadKsExercise(int product, int stage, StatusCallback callback, const void* target);
    // The current round; with `build`, a new one (null when its exams are not cached).
    const Json& getKsExercise(int product = 0, int stage = 0, bool build = false);
    bool finishKsExerciseQuestion(const Json& answer, int isRight);
    void ksExerciseTimeCountAdd();
    bool finishKsExercise();
    // Marks a piece of the story read; true when the story moved on.
    bool ksReadScenario(int product, int no);
    // `result` is {"completed", "begin_time", "end_time"}.
    void finishPdStage(int product, int category, int stage, const Json& result);

    // Time online (PlayerOnline.cpp)

    void onlineStart();
    // Today's seconds.
    int onlineGetTime();
    void onlinePause();
    // Starts counting on first use and on a new day.
    void onlineResume();
    // An odd flag forces a full save.
    void onlineSave(int flag);
    void onlinePost(const std::string& tag);

    // Offline packs (PlayerPackages.cpp). Each change raises "reset_download_status-%d".

    const Json& getPackageInfo(int category);
    // {"id", "status" (a `PackageStatus`), "downloaded_size", "orign"}, also for an unknown chapter.
    Json getDownloadInfo(int category);
    bool hasDownloadedPackage();
    // Starts or resumes the download.
    void downloadCategory(int category);
    void pauseDownload(int category);
    void removeDownload(int category);
    // Fails a finished pack that has lost a file. Returns the status afterwards.
    PackageStatus checkDownloadFinished(int category);
    // The downloaded video of a stage, or "".
    std::string getLocalStageVideo(int stageId);
    // Deletes every downloaded file and forgets the packs.
    void clearFileCache();

    // Red envelopes, boards and messages (PlayerCommunity.cpp)

    // These four are null while their entry is expired.
    const Json& getPocketInfo();
    const Json& getPocketResult();
    const Json& getPocketBoard();
    const Json& getPocketHistory();
    // The arrival raises "reset_pocket".
    void preloadPocket(bool force);
    void pocketQiang(const std::string& pocketType, ActCallback callback, const void* target);
    void pocketDrawCash(ActCallback callback, const void* target);

    // The boards come ranked, with the pupil's own row brought up to date from the profile.
    const Json& getClan();
    const Json& getTopPlayers();
    // The pupil's classes, each group carrying the pupil's figures; null without a class.
    const Json& getBanji();
    void replyedThumbUp(int fromUserId);
    const Json& getMessages();
    int getUnreads();
    void viewMessageLocal(int messageId);
    // Mail that a reply brings is as the service had it: the letters read here since, whose records still wait,
    // are read again.
    void keepWaitingReads();

private:
    // PlayerRequests.cpp
    void sendRead(RequestParams params, const std::string& key);
    void onReadReply(const VDataRequestTask& task, const std::string& key, const RequestParams& params,
                     uint64_t sentAs);
    std::string registerAction(ActCallback callback, const void* target);
    void sendAction(RequestParams params, const std::string& key);
    void onActionReply(const VDataRequestTask& task, const std::string& key, uint64_t sentAs);
    void answerAction(const std::string& key, bool ok, const std::string& message, const Json& result);
    RequestParamData dataStamp();

    // PlayerEnvelope.cpp
    class ItemApplier;
    enum class Applied { Whole, Refused, LoggedOut };
    // The reply to an action or a sync marks each entry that it writes with the number of its request. The reply to
    // a read leaves out, and lists in `overtaken`, those that the reply to a later request has so marked.
    enum class Answering { Other, Change, Read };
    static bool endsLogin(const Json& reply);
    // As dealServerData. A reply whose items would write and copy more than budget::kReplyLeastWriteBytes and
    // budget::kReplyWritePerByte times its own size, or more than the disk has room for, is refused whole, after its
    // clock and a logout that it asks for.
    class ReplyCost;
    static bool costsTooMuch(const Json& reply, CacheBase* group);
    Applied applyReply(const Json& reply, Answering answering = Answering::Other, uint64_t sentAs = 0,
                       std::vector<std::string>* overtaken = nullptr);

    // PlayerSync.cpp
    void keepOpenRound(const std::string& type, Json data);
    void logRound(const std::string& type, Json data);
    void postBatch(const std::string& tag, const Json& records);
    void onSyncReply(const VDataRequestTask& task, bool carriedRecords, uint64_t sentAs);

    // PlayerProfile.cpp
    void pay(const Reward& reward);

    // PlayerExercise.cpp, PlayerSettlement.cpp
    class Settlement;
    void createExerciseV1(const Json& entry, const Json& stage, const Json& category);
    bool spendTimeMagic(const Json& record);
    void logTimeMagic(const Json& record, Json place, const Json& undoneAnswer);

    // PlayerArithmetic.cpp
    bool settleKsRound();
    void passKsStage(int product, Json& stage, Json* next);

    // PlayerOnline.cpp
    void countOnlineSecond();

    // PlayerPackages.cpp
    Json& packages();
    Json& packageRecord(int category);
    PackageStatus packageStatus(int category);
    void resetDonwloadStatus(int category, PackageStatus status);
    void doDownloadCategory(int category);

    // PlayerCommunity.cpp
    const Json& getUnlessExpired(const std::string& key);
    RequestParams pocketAction(const std::string& type);

    int userId_;
    CacheBase& cacheGroup_;
    ElementIndex stageIndex_;
    ElementIndex categoryIndex_;
    LogQueue logQueue_;

    WaiterList waiters_;
    std::list<ClientActCallbackContext> actCallbacks_;
    int actionIndex_ = 0;
    bool syncing_ = false;
    // Reads, actions and syncs are numbered as they go out, and each entry that the reply to an action or a sync
    // wrote keeps that number. The service may have answered a read that went out earlier before the change, and
    // on another connection that answer can come in last.
    uint64_t requestsSent_ = 0;
    std::unordered_map<std::string, uint64_t> changedBy_;

    Json exerciseData_;
    Json trainData_;
    Json ksExerciseData_;
    Json events_ = Json::object();
    Json session_ = Json::object();
    int onlineDay_ = 0;
    bool packagesRestored_ = false;

    // Watched across calls into listeners, any of which may log the user out.
    std::shared_ptr<void> lifetime_ = std::make_shared<bool>();
};

}  // namespace qm
